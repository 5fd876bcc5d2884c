"""Roles of the access tokens (tokens.json "Role"): what each may do under each rule."""
import json
import os

import pytest

from harness import Service, make_workdir

TOKENS = {
    "viewer": "r-viewer-token-1",
    "editor": "r-editor-token-1",
    "admin": "r-admin-token-1",
    "legacy": "r-legacy-token-1",   # an entry written before roles: an editor
    "unknown": "r-unknown-token-1",  # a Role that is none of the three: may do nothing
}
FORBIDDEN = b'{"Error":"forbidden"}\n'
UNAUTHORIZED = b'{"Error":"unauthorized"}\n'
TEACHER = json.dumps({"Name": "Иван", "Surname": "Петров"}).encode()
AVAILABILITY = json.dumps({"Unavailable": []}).encode()


def workdir_with_roles():
    workdir = make_workdir()
    entries = [{"Name": "v", "Token": TOKENS["viewer"], "Role": "viewer"},
               {"Name": "e", "Token": TOKENS["editor"], "Role": "editor"},
               {"Name": "a", "Token": TOKENS["admin"], "Role": "admin"},
               {"Name": "l", "Token": TOKENS["legacy"]},
               {"Name": "u", "Token": TOKENS["unknown"], "Role": "superuser"}]
    with open(os.path.join(workdir, "tokens.json"), "w") as f:
        json.dump(entries, f)
    return workdir


@pytest.fixture(scope="module")
def services(database):
    database.query("INSERT INTO teacher (id, name) VALUES (1, 'Kkkk')")
    started = {rule: Service(dsn=database.dsn, workdir=workdir_with_roles(), env={"TIMETABLE_AUTH": rule})
               for rule in ("writes", "all")}
    yield started
    for svc in started.values():
        svc.stop()


READ = ("GET", "/api/teacher/", None)
READ_NO_SLASH = ("GET", "/api/teacher", None)       # answered by the multiplexer's redirect
WRITE = ("POST", "/api/teacher/", TEACHER)
WRITE_NO_SLASH = ("POST", "/api/teacher", TEACHER)
PUT_AVAILABILITY = ("PUT", "/api/teacher/1/availability", AVAILABILITY)
PUBLISH = ("POST", "/api/schedule/versions/7/publish", b"")

OK = "served"  # neither 401 nor 403: the route's own reply
# rule, token (None: no Authorization), request, expected status or OK
CASES = [
    ("all", None, READ, 401),
    ("all", None, READ_NO_SLASH, 401),
    ("all", "viewer", READ, 200),
    ("all", "viewer", READ_NO_SLASH, 301),
    ("all", "viewer", WRITE, 403),
    ("all", "viewer", WRITE_NO_SLASH, 403),
    ("all", "viewer", PUT_AVAILABILITY, 403),
    ("all", "editor", WRITE, 200),
    ("all", "editor", PUT_AVAILABILITY, 200),
    ("all", "editor", PUBLISH, 403),
    ("all", "legacy", WRITE, 200),
    ("all", "legacy", PUBLISH, 403),
    ("all", "admin", READ, 200),
    ("all", "admin", WRITE, 200),
    ("all", "admin", PUBLISH, OK),
    ("all", "unknown", READ, 403),
    ("writes", None, READ, 200),
    ("writes", None, WRITE, 401),
    ("writes", None, WRITE_NO_SLASH, 401),
    ("writes", "viewer", WRITE, 403),
    ("writes", "viewer", READ, 200),
    ("writes", "editor", WRITE, 200),
    ("writes", "editor", WRITE_NO_SLASH, 301),
    ("writes", None, PUBLISH, 401),
    ("writes", "editor", PUBLISH, 403),
    ("writes", "admin", PUBLISH, OK),
]


@pytest.mark.parametrize("rule,role,call,expected", CASES)
def test_role_by_route(services, database, rule, role, call, expected):
    method, path, body = call
    headers = {} if role is None else {"Authorization": "Bearer " + TOKENS[role]}
    before = database.query("SELECT COUNT(*) AS n FROM teacher")[0]["n"]
    reply = services[rule].request(method, path, headers=headers, data=body)
    if expected == OK:
        assert reply.status_code not in (401, 403)
    else:
        assert reply.status_code == expected
    if reply.status_code == 403:
        assert reply.content == FORBIDDEN
        assert reply.headers["Content-Type"] == "application/json"
        assert "WWW-Authenticate" not in reply.headers
    if reply.status_code == 401:
        assert reply.content == UNAUTHORIZED
    if reply.status_code in (401, 403, 301):
        assert database.query("SELECT COUNT(*) AS n FROM teacher")[0]["n"] == before


def test_the_verdict_pages_ignore_roles(services):
    svc = services["all"]
    mark = svc.console_mark()
    svc.get("/test/", headers={"Authorization": "Bearer " + TOKENS["viewer"]})
    svc.get("/test/", headers={"Authorization": "Bearer " + TOKENS["unknown"]})
    assert svc.console_since(mark).splitlines() == ["Access granted", "Access granted"]


@pytest.mark.parametrize("rule,who,status,reply", [
    ("writes", None, 200, {"Rule": "writes", "Name": "", "Role": ""}),
    ("writes", "editor", 200, {"Rule": "writes", "Name": "e", "Role": "editor"}),
    ("writes", "legacy", 200, {"Rule": "writes", "Name": "l", "Role": "editor"}),
    ("writes", "unknown", 200, {"Rule": "writes", "Name": "u", "Role": "none"}),
    ("all", "admin", 200, {"Rule": "all", "Name": "a", "Role": "admin"}),
    ("all", None, 401, None),
])
def test_the_pages_learn_what_the_token_may_do(services, rule, who, status, reply):
    headers = {"Authorization": f"Bearer {TOKENS[who]}"} if who else {}
    answer = services[rule].get("/api/role", headers=headers)
    assert answer.status_code == status
    if reply is not None:
        assert answer.json() == reply
