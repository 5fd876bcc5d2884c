"""HEAD replies announce the GET's length (or none), and a range of an empty file."""
import os

import pytest

from harness import Service, make_workdir, parse_reply


@pytest.fixture(scope="module")
def svc():
    workdir = make_workdir()
    files = os.path.join(workdir, "static", "files")
    os.makedirs(os.path.join(files, "sub"), exist_ok=True)
    with open(os.path.join(files, "site.css"), "w") as f:
        f.write("body { color: black; }\n")
    with open(os.path.join(files, "empty.txt"), "w") as f:
        pass
    with open(os.path.join(files, "sub", "index.html"), "w") as f:
        f.write("<p>sub</p>")
    service = Service(workdir=workdir, env={"TIMETABLE_BOARD_URL": "http://board.example:8090"})
    yield service
    service.stop()


def exchange(svc, method, target, headers=""):
    return parse_reply(svc.raw(f"{method} {target} HTTP/1.1\r\nHost: x\r\n{headers}Connection: close\r\n\r\n".encode()))


@pytest.mark.parametrize("target", [
    "/plan",                      # the multiplexer's add-slash redirect
    "//plan/",                    # the clean-path redirect
    "/",                          # the site root's redirect to /plan/
    "/plan/x",                    # the not-found redirect of a page
    "/wekan",                     # the board redirect
    "/test/",                     # the token verdict, which writes nothing
    "/static/files/sub",          # a folder asked for without its slash
    "/static/files/site.css/",    # a file asked for with a slash
    "/static/files/index.html",   # an index.html asked for by name
    "/static/missing.css",        # a missing static file
    "/static/files/site.css",     # a file
    "/plan/",                     # a page
])
def test_a_head_reply_announces_the_length_of_the_get(svc, target):
    get_status, get_fields, get_body = exchange(svc, "GET", target)
    head_status, head_fields, head_body = exchange(svc, "HEAD", target)
    assert head_status == get_status
    assert head_fields.get("location") == get_fields.get("location")
    assert head_body == b""
    assert get_fields["content-length"] == str(len(get_body))
    if "content-length" in head_fields:
        assert head_fields["content-length"] == get_fields["content-length"]
    if get_body:  # a GET with a body: the HEAD says its length or nothing, never 0
        assert head_fields.get("content-length") in (None, str(len(get_body)))


@pytest.mark.parametrize("range_value", ["bytes=0-0", "bytes=0-", "bytes=5-9"])
def test_no_range_of_an_empty_file_is_satisfiable(svc, range_value):
    status, fields, body = exchange(svc, "GET", "/static/files/empty.txt", f"Range: {range_value}\r\n")
    assert status == 416
    assert fields["content-range"] == "bytes */0"
    assert fields["content-type"] == "text/plain; charset=utf-8"
    assert body == b"invalid range: failed to overlap\n"


def test_an_empty_file_without_a_range_is_sent_whole(svc):
    status, fields, body = exchange(svc, "GET", "/static/files/empty.txt")
    assert (status, fields["content-length"], body) == (200, "0", b"")
