"""Lookups by attribute: buildings, classrooms by name and kind, groups of a specialty,
semesters by length, subjects of a module."""
import pytest

from apicheck import EMPTY, error, exchange
from records import insert, row, rows

STRCONV = error("strconv error")


@pytest.fixture(scope="module")
def seeded(database):
    for address in ("Lenina 1", "Mira 5"):
        insert(database, "building", address=address)
    # Two rooms share a name: the lookup takes the one with the lower id.
    insert(database, "classroom", placequantity=30, iscomputer=1, id_building=1, name="101")
    insert(database, "classroom", placequantity=60, iscomputer=0, id_building=1, name="214")
    insert(database, "classroom", placequantity=20, iscomputer=0, id_building=2, name="101")
    insert(database, "classroom", placequantity=15, iscomputer=1, id_building=2, name="Лаб 3")
    for specialty, number in ((1, "G-1"), (2, "G-2"), (1, "G-3")):
        insert(database, "group", id_specialty=specialty, groupnumber=number)
    for weeks in (18, 16, 18):
        insert(database, "semester", weeksquantity=weeks)
    for module, name in ((1, "Math"), (2, "Physics"), (1, "Algebra")):
        insert(database, "subject", name=name, shortname=name[:3], id_professionalmodule=module)
    return database


def LIST(table, where="", args=None):
    return lambda db: rows(db, table, where, args)


def ROW(table, key):
    return lambda db: row(db, table, key)


CASES = [
    ("GET", "/api/building/", LIST("building")),
    ("GET", "/api/building/2", ROW("building", 2)),
    ("POST", "/api/building/2", ROW("building", 2)),  # every method alike
    ("GET", "/api/building/999", ROW("building", 0)),
    ("GET", "/api/building/abc", ROW("building", 0)),
    ("GET", "/api/classroom/name/101", ROW("classroom", 1)),
    ("GET", "/api/classroom/name/Лаб 3", ROW("classroom", 4)),
    ("GET", "/api/classroom/name/999", ROW("classroom", 0)),
    ("POST", "/api/classroom/name/101", EMPTY),
    ("GET", "/api/classroom/computer", LIST("classroom", "WHERE iscomputer = 1")),
    ("GET", "/api/classroom/lecture", LIST("classroom", "WHERE iscomputer = 0")),
    ("DELETE", "/api/classroom/computer", EMPTY),
    ("GET", "/api/group/specialty/1", LIST("group", "WHERE id_specialty = 1")),
    ("GET", "/api/group/specialty/+2", LIST("group", "WHERE id_specialty = 2")),
    ("GET", "/api/group/specialty/7", None),  # no group: null, not []
    ("GET", "/api/group/specialty/abc", STRCONV),
    ("GET", "/api/group/specialty/-1", STRCONV),
    ("POST", "/api/group/specialty/1", EMPTY),
    ("GET", "/api/semester/weeks/18", LIST("semester", "WHERE weeksquantity = 18")),
    ("GET", "/api/semester/weeks/5", []),
    ("GET", "/api/semester/weeks/x", STRCONV),
    ("GET", "/api/semester/weeks/-18", STRCONV),
    ("GET", "/api/semester/xweeks/18", STRCONV),  # holds "weeks/" but not the weeks path
    ("GET", "/api/subject/module/1", LIST("subject", "WHERE id_professionalmodule = 1")),
    ("GET", "/api/subject/module/3", []),
    ("GET", "/api/subject/module/x", STRCONV),
    ("GET", "/api/subject/module/-1", STRCONV),
    ("POST", "/api/subject/module/1", EMPTY),
]


@pytest.mark.parametrize("method,path,expect", CASES, ids=[f"{c[0]} {c[1]}" for c in CASES])
def test_lookup(service, seeded, method, path, expect):
    ex = exchange(service, method, path)
    assert ex.response.headers["Content-Type"] == "application/json"
    if expect is EMPTY:
        assert ex.text == ""
    else:
        assert ex.body == (expect(seeded) if callable(expect) else expect)
    # Reported once, and no failure is reported.
    assert len(ex.requests) == 1
    assert ex.report() is None

