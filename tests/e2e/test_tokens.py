"""The bearer-token check of /api/logs and /test/."""
import json
import os
import re

import pytest

from harness import Service, make_workdir

SECRET = "s3cret-token-value"


@pytest.fixture(scope="module")
def svc():
    workdir = make_workdir()
    with open(os.path.join(workdir, "tokens.json"), "w") as f:
        json.dump([{"Name": "office", "Token": SECRET}], f)
    service = Service(workdir=workdir)
    yield service
    service.stop()


def verdict(svc, path, header=None):
    mark = svc.console_mark()
    reply = svc.get(path, headers={"Authorization": header} if header is not None else {})
    assert (reply.status_code, reply.content) == (200, b"")
    return svc.console_since(mark).splitlines()


@pytest.mark.parametrize("header,expected", [
    ("Bearer " + SECRET, "Access granted"),
    (SECRET, "Access granted"),
    ("bearer " + SECRET, "Access denied"),
    ("Bearer  " + SECRET, "Access denied"),
    ("Bearer " + SECRET.upper(), "Access denied"),
    (SECRET[:6] + "Bearer " + SECRET[6:], "Access granted"),
    (None, "Access denied"),
])
def test_the_verdict_is_shown_on_the_console(svc, header, expected):
    assert verdict(svc, "/api/logs", header) == [expected]


def test_the_subtree_route_checks_too_and_tokens_are_never_printed(svc):
    assert verdict(svc, "/test/anything", "Bearer " + SECRET) == ["Access granted"]
    assert SECRET not in svc.console()
    assert all(SECRET not in svc.log(name) for name in ("Requests_API.log", "Requests_URL.log", "error.log"))


def test_a_token_added_while_running_counts_at_once(svc):
    assert verdict(svc, "/api/logs", "Bearer new-one") == ["Access denied"]
    with open(os.path.join(svc.workdir, "tokens.json"), "w") as f:
        json.dump([{"Name": "office", "Token": SECRET}, {"Name": "new", "Token": "new-one"}], f)
    assert verdict(svc, "/api/logs", "Bearer new-one") == ["Access granted"]


@pytest.mark.parametrize("content", [None, '{"Name":"x","Token":"y"}', '[{"Token": 5}]'])
def test_an_unreadable_token_file_denies_with_an_error_line(content):
    workdir = make_workdir()
    if content is not None:
        with open(os.path.join(workdir, "tokens.json"), "w") as f:
            f.write(content)
    svc = Service(workdir=workdir)
    try:
        out = verdict(svc, "/api/logs", "Bearer y")
        assert len(out) == 2
        assert re.fullmatch(r"\[\d\d:\d\d\] Error:\S.*", out[0])
        assert out[1] == "Access denied"
    finally:
        svc.stop()
