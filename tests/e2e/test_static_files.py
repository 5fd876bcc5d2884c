"""The static route and the download of models.txt."""
import os

import pytest

from harness import Service, make_workdir


@pytest.fixture(scope="module")
def svc():
    workdir = make_workdir()
    static = os.path.join(workdir, "static")
    os.makedirs(os.path.join(static, "files", "sub"), exist_ok=True)
    with open(os.path.join(static, "files", "site.css"), "w") as f:
        f.write("body { color: black; }\n" * 10)
    with open(os.path.join(static, "files", "b&<name>.txt"), "w") as f:
        f.write("x")
    with open(os.path.join(static, "files", "sub", "index.html"), "w") as f:
        f.write("<!DOCTYPE html><p>index of sub</p>")
    with open(os.path.join(static, "files", "noext"), "w") as f:
        f.write("<html><body>sniffed</body></html>")
    with open(os.path.join(workdir, "models.txt"), "w") as f:
        f.write("models\n")
    service = Service(workdir=workdir)
    yield service
    service.stop()


def test_a_file_with_its_type_and_last_modified(svc):
    reply = svc.get("/static/files/site.css")
    assert reply.status_code == 200
    assert reply.headers["Content-Type"] == "text/css; charset=utf-8"
    assert reply.text.startswith("body {")
    assert "Last-Modified" in reply.headers
    again = svc.get("/static/files/site.css", headers={"If-Modified-Since": reply.headers["Last-Modified"]})
    assert again.status_code == 304
    assert svc.get("/static/files/noext").headers["Content-Type"] == "text/html; charset=utf-8"


def test_byte_ranges(svc):
    reply = svc.get("/static/files/site.css", headers={"Range": "bytes=0-3"})
    assert (reply.status_code, reply.text) == (206, "body")
    multi = svc.get("/static/files/site.css", headers={"Range": "bytes=0-1,5-6"})
    assert multi.status_code == 206
    assert multi.headers["Content-Type"].startswith("multipart/byteranges; boundary=")


@pytest.mark.parametrize("path,status,location", [
    ("/static/missing.css", 404, "/404Err"),
    ("/static/files/site.css/x", 404, "/404Err"),
    ("/static/files", 301, "files/"),
    ("/static/files/site.css/", 301, "../site.css"),
    ("/static/files/index.html", 404, "/404Err"),
    ("/static/files/sub/index.html", 301, "./"),
    ("/static/files/sub", 301, "sub/"),
])
def test_missing_files_and_corrective_redirects(svc, path, status, location):
    reply = svc.get(path)
    assert (reply.status_code, reply.headers.get("Location")) == (status, location)


def test_a_directory_with_an_index_page_sends_it(svc):
    reply = svc.get("/static/files/sub/")
    assert (reply.status_code, reply.text) == (200, "<!DOCTYPE html><p>index of sub</p>")


def test_a_directory_listing_sorted_and_escaped(svc):
    reply = svc.get("/static/files/")
    assert reply.status_code == 200
    assert reply.headers["Content-Type"] == "text/html; charset=utf-8"
    body = reply.text
    assert body.index("b&amp;&lt;name&gt;.txt") < body.index("noext") < body.index("site.css") < body.index("sub/")


def test_the_static_route_cannot_leave_its_folder(svc):
    for target in ("/static/../models.txt", "/static/%2e%2e/models.txt"):
        reply = svc.raw(f"GET {target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode())
        assert b"models\n" not in reply


def test_models_download(svc):
    reply = svc.get("/api/modelsDownload")
    assert reply.status_code == 200
    assert reply.headers["Content-Disposition"] == 'attachment; filename="models.txt"'
    assert reply.headers["Content-Type"] == "text/plain; charset=utf-8"
    assert reply.text == "models\n"


def test_models_download_without_the_file():
    workdir = make_workdir()
    if os.path.exists(os.path.join(workdir, "models.txt")):
        os.remove(os.path.join(workdir, "models.txt"))
    svc = Service(workdir=workdir)
    try:
        reply = svc.get("/api/modelsDownload")
        assert reply.status_code == 404
        assert reply.text.strip() == "404 page not found"
        assert reply.headers["X-Content-Type-Options"] == "nosniff"
        assert reply.headers["Content-Type"] == "text/plain; charset=utf-8"
        assert reply.headers["Content-Disposition"] == 'attachment; filename="models.txt"'
    finally:
        svc.stop()
