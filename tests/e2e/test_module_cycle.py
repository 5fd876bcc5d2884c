"""The professional module and cycle endpoints: one handler each, without an id check."""
import pytest

from apicheck import EMPTY, error, exchange
from records import insert, row, rows

MISSING = error("error getting teacher")  # both endpoints answer a missing row so
STRCONV = error("strconv error")


@pytest.fixture(scope="module")
def seeded(database):
    for name in ("General", "Professional"):
        insert(database, "cycle", name=name, shortname=name[0])
    for name, cycle in (("PM.01", 1), ("PM.02", 2), ("PM.03", 2)):
        insert(database, "professionalmodule", name=name, shortname=name[-2:], id_cycle=cycle)
    return database


ENDPOINTS = [("/api/module/", "professionalmodule"), ("/api/cycle/", "cycle")]
CASES = [
    ("GET", "", "list", None),
    ("GET", "2", ("row", 2), None),
    ("GET", "+2", ("row", 2), None),
    ("GET", "0", MISSING, None),
    ("GET", "-2", MISSING, None),
    ("GET", "999", MISSING, None),
    ("GET", "2/", STRCONV, "showError"),  # the slash belongs to the id
    ("GET", "abc", STRCONV, "showError"),
    ("DELETE", "", EMPTY, None),
    ("PUT", "2", EMPTY, None),
]


@pytest.mark.parametrize("prefix,table", ENDPOINTS, ids=[e[1] for e in ENDPOINTS])
@pytest.mark.parametrize("method,remainder,expect,report", CASES, ids=[f"{c[0]} {c[1]!r}" for c in CASES])
def test_module_shaped_endpoint(service, seeded, prefix, table, method, remainder, expect, report):
    ex = exchange(service, method, prefix + remainder)
    assert ex.response.headers["Content-Type"] == "application/json"
    if expect == "list":
        assert ex.body == rows(seeded, table) and len(ex.body) >= 2
    elif isinstance(expect, tuple):
        assert ex.body == row(seeded, table, expect[1]) and ex.body["ID"] == expect[1]
    elif expect is EMPTY:
        assert ex.text == ""
    else:
        assert ex.body == expect
    assert len(ex.requests) == 1
    got = ex.report()
    assert (got and got[0]) == (report or None), got
    if report:
        assert f'"{remainder}"' in got[1]


def test_empty_table_lists_as_empty_array(start_service, mariadb):
    db = mariadb.create_database()
    try:
        svc = start_service(dsn=db.dsn)
        assert exchange(svc, "GET", "/api/cycle/").text == "[]\n"
    finally:
        db.drop()
