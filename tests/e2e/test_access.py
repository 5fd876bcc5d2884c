"""Write access (TIMETABLE_AUTH): which API requests need a bearer token, and the refusal."""
import json
import os
import re

import pytest

from harness import Service, make_workdir

SECRET = "w-token-example-1"
UNAUTHORIZED = b'{"Error":"unauthorized"}\n'
NEW_TEACHER = {"Name": "Иван", "Surname": "Петров", "Patronymic": "Ильич"}


def workdir_with_tokens():
    workdir = make_workdir()
    with open(os.path.join(workdir, "tokens.json"), "w") as f:
        # An entry without a token must never admit a request without one.
        json.dump([{"Name": "blank", "Token": ""}, {"Name": "nameless"},
                   {"Name": "office", "Token": SECRET}], f)
    return workdir


@pytest.fixture(scope="module")
def services(database):
    started = {rule: Service(dsn=database.dsn, workdir=workdir_with_tokens(), env={"TIMETABLE_AUTH": rule})
               for rule in ("off", "writes", "all")}
    yield started
    for svc in started.values():
        svc.stop()


def teachers(database):
    return database.query("SELECT COUNT(*) AS n FROM teacher")[0]["n"]


GOOD = "Bearer " + SECRET
# rule, method, path, Authorization header (None: absent), refused?
CASES = [
    ("off", "POST", "/api/teacher/", None, False),
    ("off", "GET", "/api/teacher/", None, False),
    ("writes", "POST", "/api/teacher/", None, True),
    ("writes", "POST", "/api/teacher/", "", True),
    ("writes", "POST", "/api/teacher/", "Bearer ", True),
    ("writes", "POST", "/api/teacher/", SECRET, True),             # no scheme
    ("writes", "POST", "/api/teacher/", "bearer " + SECRET, True),  # scheme case
    ("writes", "POST", "/api/teacher/", "x Bearer " + SECRET, True),
    ("writes", "POST", "/api/teacher/", "Bearer " + SECRET + "x", True),
    ("writes", "PATCH", "/api/teacher/", None, True),
    ("writes", "UPDATE", "/api/classroom/", None, True),
    ("writes", "POST", "/api/logs", None, True),
    ("writes", "POST", "/api/teacher/", GOOD, False),
    ("writes", "GET", "/api/teacher/", None, False),
    ("writes", "DELETE", "/api/teacher/", None, False),
    ("writes", "POST", "/plan/", None, False),
    ("all", "GET", "/api/teacher/", None, True),
    ("all", "GET", "/api/getteachers", "Bearer wrong", True),
    ("all", "GET", "/api/", None, False),
    ("all", "GET", "/api/teacher/", GOOD, False),
    ("all", "GET", "/plan/", None, False),
]


@pytest.mark.parametrize("rule,method,path,header,refused", CASES)
def test_the_rule_decides_who_is_refused(services, database, rule, method, path, header, refused):
    svc = services[rule]
    headers = {} if header is None else {"Authorization": header}
    before = teachers(database)
    mark = svc.console_mark()
    body = json.dumps(NEW_TEACHER, ensure_ascii=False).encode() if method == "POST" else None
    reply = svc.request(method, path, headers=headers, data=body)
    console = svc.console_since(mark)
    if refused:
        assert reply.status_code == 401
        assert reply.headers["WWW-Authenticate"] == "Bearer"
        assert reply.headers["Content-Type"] == "application/json"
        assert reply.content == UNAUTHORIZED
        assert teachers(database) == before
        assert re.search(rf" {method} \x1b\[0m  request from  127\.0\.0\.1:\d+  to  {re.escape(path)}$", console, re.M)
        assert re.search(rf"\] {method} request from 127\.0\.0\.1:\d+ to {re.escape(path)}$",
                         svc.log("Requests_API.log"), re.M)
    else:
        assert reply.status_code != 401
        assert reply.content != UNAUTHORIZED
    assert SECRET not in console
    assert SECRET not in svc.log("Requests_API.log")


def test_an_accepted_write_stores_its_row(services, database):
    before = teachers(database)
    reply = services["writes"].request("POST", "/api/teacher/", headers={"Authorization": GOOD},
                                       data=json.dumps(NEW_TEACHER).encode())
    assert reply.status_code == 200 and b"Error" not in reply.content
    assert teachers(database) == before + 1


@pytest.mark.parametrize("value", ["on", "WRITES", " all", "1"])
def test_an_unknown_rule_stops_the_start(value):
    svc = Service(workdir=make_workdir(), env={"TIMETABLE_AUTH": value}, wait=False)
    assert svc.proc.wait(timeout=20) == 2
    assert "TIMETABLE_AUTH" in svc.stderr()
    svc.stop()


def test_an_empty_listed_token_never_grants_the_verdict_either(services):
    svc = services["off"]
    mark = svc.console_mark()
    svc.get("/api/logs", headers={"Authorization": "Bearer "})
    svc.get("/api/logs")
    assert svc.console_since(mark).splitlines() == ["Access denied", "Access denied"]

