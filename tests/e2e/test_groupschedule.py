"""The group schedule route: lessons of the groups' days and the days of a weekday."""
import re

import pytest

from apicheck import EMPTY, error, exchange
from records import insert, row, rows

STRCONV = error("strconv error")
UNDEFINED_DAY = error("undefined day error")


@pytest.fixture(scope="module")
def seeded(database):
    for group, weekday, even in ((1, "monday", 0), (2, "monday", 1), (1, "friday", 0),
                                 (1, "sunday", 0)):
        insert(database, "schedule", id_group=group, weekday=weekday, is_even_week=even, is_short=even)
    for lesson in range(1, 4):
        insert(database, "scheduleofgroup", id_subject=lesson, id_group=1, id_schedule=1,
               id_lessonnumber=lesson, id_classroom=2)
    return database


def DAYS(name):
    return lambda db: rows(db, "schedule", "WHERE weekday = %s", (name,))


CASES = [
    ("GET", "", lambda db: rows(db, "scheduleofgroup"), None),
    ("DELETE", "", EMPTY, None),
    ("GET", "3", lambda db: row(db, "scheduleofgroup", 3), None),
    ("GET", "4", lambda db: row(db, "scheduleofgroup", 0), None),  # one past the largest id
    ("GET", "5", STRCONV, None),
    ("GET", "-1", STRCONV, None),
    ("GET", "x", STRCONV, "console"),
    ("DELETE", "3", error("This method is not supported"), None),
    ("GET", "day/monday", DAYS("monday"), None),
    ("GET", "day/friday", DAYS("friday"), None),
    ("GET", "day/saturday", [], None),
    ("PUT", "day/monday", DAYS("monday"), None),  # every method alike
    ("DELETE", "day/friday", DAYS("friday"), None),
    ("GET", "day/Monday", UNDEFINED_DAY, None),
    ("GET", "day/sunday", UNDEFINED_DAY, None),
    ("GET", "day/", UNDEFINED_DAY, None),
    ("GET", "day/monday/", UNDEFINED_DAY, None),
    ("GET", "xday/friday", UNDEFINED_DAY, None),  # what is left is "xfriday"
    ("GET", "3/day/monday", UNDEFINED_DAY, None),
]


@pytest.mark.parametrize("method,remainder,expect,report", CASES, ids=[f"{c[0]} {c[1]!r}" for c in CASES])
def test_group_schedule_route(service, seeded, method, remainder, expect, report):
    ex = exchange(service, method, "/api/groupschedule/" + remainder)
    assert ex.response.headers["Content-Type"] == "application/json"
    if expect is EMPTY:
        assert ex.text == ""
    else:
        assert ex.body == (expect(seeded) if callable(expect) else expect)
    assert ex.requests == [(method, "/api/groupschedule/" + remainder)]
    got = ex.report()
    assert (got and got[0]) == (report or None), got


def test_weekday_lists_hold_the_matching_days(seeded, service):
    body = exchange(service, "GET", "/api/groupschedule/day/monday").body
    assert [(d["IDGroup"], d["IsEvenWeek"], d["IsShort"], d["Weekday"]) for d in body] == [
        (1, False, False, "monday"), (2, True, True, "monday")]


def test_a_list_request_is_logged_once(service, seeded):
    before = service.log("Requests_API.log").count("\n")
    exchange(service, "GET", "/api/groupschedule/")
    log = service.log("Requests_API.log").splitlines()
    assert len(log) == before + 1
    assert re.fullmatch(r"\[\d+:\d\d[AP]M\] GET request from 127\.0\.0\.1:\d+ to /api/groupschedule/", log[-1])
