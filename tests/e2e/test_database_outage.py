"""A database that stops while the service runs: failures are answered as failures,
never as data or as success, and the service heals once the database is back.
This module runs its own MariaDB instance, since it stops it."""
import json
import os
import tempfile

import subprocess

import pytest

from apicheck import error, exchange, result
from harness import SOURCE, MariaDB, free_port
from records import insert, rows

DATABASE_ERROR = error("database error")

# Every kind of read, and every kind of write with its own error reply.
READS = [
    ("GET", "/api/teacher/"),
    ("GET", "/api/teacher/1"),        # the id check and the fetch
    ("DELETE", "/api/teacher/1"),     # the id check alone
    ("GET", "/api/subjectofplan/1"),
    ("GET", "/api/classroom/1"),
    ("GET", "/api/subject/1"),
    ("GET", "/api/specialty/1"),
    ("GET", "/api/module/1"),
    ("GET", "/api/cycle/"),
    ("GET", "/api/building/"),
    ("GET", "/api/building/1"),
    ("GET", "/api/classroom/name/214"),
    ("GET", "/api/classroom/computer"),
    ("GET", "/api/group/specialty/1"),
    ("GET", "/api/semester/weeks/18"),
    ("GET", "/api/subject/module/1"),
    ("GET", "/api/groupschedule/day/monday"),
    ("GET", "/api/groupschedule/1"),
    ("GET", "/api/getteachers"),
    ("GET", "/api/getgroups/"),
]
WRITES = [
    ("POST", "/api/teacher/", {"Name": "New"}, "error add new teacher"),
    ("UPDATE", "/api/teacher/", {"ID": 1, "Surname": "X"}, "error update teacher"),
    ("POST", "/api/classroom/", {"Name": "300"}, "error add new classroom"),
    ("PATCH", "/api/group/", {"ID": 1, "Groupnumber": "X"}, "error update Group"),
    ("POST", "/api/module/", {"Name": "PM"}, "error add new cycle"),
    ("PATCH", "/api/cycle/", {"ID": 1, "Name": "X"}, "error update cycle"),
]


@pytest.fixture(scope="module")
def own_mariadb():
    directory = tempfile.mkdtemp(prefix="tt-db-outage-")
    subprocess.run([os.path.join(SOURCE, "scripts", "db"), "start", directory, str(free_port())], check=True)
    server = MariaDB(directory, owned=True)
    yield server
    server.stop()


@pytest.fixture(scope="module")
def outage_db(own_mariadb):
    db = own_mariadb.create_database()
    insert(db, "teacher", name="Kkkk", surname="Llll", patronymic="Mmmm", id_classroom=1)
    insert(db, "classroom", name="214", iscomputer=1)
    insert(db, "group", id_specialty=1, groupnumber="G-1")
    insert(db, "subjectofgroup", id_group=1, id_subject=1, id_teacher=1, id_semester=1, hoursquantity=7)
    insert(db, "cycle", name="General")
    yield db


def test_failures_while_the_database_is_down_then_recovery(start_service, own_mariadb, outage_db):
    svc = start_service(dsn=outage_db.dsn)
    healthy = {(method, path): exchange(svc, method, path).body for method, path in READS}
    assert healthy["GET", "/api/teacher/"][0]["Name"] == "Kkkk"

    own_mariadb.pause()
    try:
        for method, path in READS:
            assert exchange(svc, method, path).body == DATABASE_ERROR, (method, path)
        for method, path, body, message in WRITES:
            assert exchange(svc, method, path, json.dumps(body)).body == error(message), (method, path)
        # What needs no database is answered as before.
        assert exchange(svc, "GET", "/api/teacher/abc").body == error("strconv error")
        assert exchange(svc, "GET", "/api/groupschedule/day/sunday").body == error("undefined day error")
    finally:
        own_mariadb.resume()

    # Heals without a restart of the service.
    for method, path in READS:
        assert exchange(svc, method, path).body == healthy[method, path], (method, path)
    assert exchange(svc, "POST", "/api/teacher/", json.dumps({"Name": "New"})).body == result("added new teacher")
    assert [t["Name"] for t in rows(outage_db, "teacher")] == ["Kkkk", "New"]


def test_a_database_unreachable_at_start_fails_every_operation(start_service):
    svc = start_service(dsn=f"timetable:secret@tcp(127.0.0.1:{free_port()})/none"
                            "?parseTime=true&charset=utf8&loc=Local")
    for method, path in READS:
        assert exchange(svc, method, path).body == DATABASE_ERROR, (method, path)
    for method, path, body, message in WRITES:
        assert exchange(svc, method, path, json.dumps(body)).body == error(message), (method, path)
