"""Read-your-writes: with TIMETABLE_READ_YOUR_WRITES a write's reply marks the
client, and its reads then ask the database to wait for the cluster. A single
MariaDB accepts the same statements, so the whole path runs here; the cluster
test runs it across nodes."""
import json

import pytest

from harness import Service


@pytest.fixture(scope="module")
def svc(database):
    service = Service(dsn=database.dsn, env={"TIMETABLE_READ_YOUR_WRITES": "5"})
    yield service
    service.stop()


def test_a_write_marks_the_client_and_its_reads_see_the_write(svc):
    created = svc.request("POST", "/api/teacher/", data=json.dumps({"Name": "Писарев"}).encode())
    assert created.status_code == 200
    cookie = created.headers["Set-Cookie"]
    assert cookie.startswith("timetable-wrote=") and "Max-Age=5" in cookie and "HttpOnly" in cookie
    marked = {"Cookie": cookie.split(";")[0]}
    # The reads that wait and the ones that do not give the same rows.
    for headers in (marked, {}):
        teachers = svc.get("/api/teacher/", headers=headers)
        assert teachers.status_code == 200
        assert "Писарев" in [t["Name"] for t in teachers.json()]
    # A read is not a write: it sets no cookie.
    assert "Set-Cookie" not in svc.get("/api/teacher/", headers=marked).headers


def test_without_the_setting_nothing_is_marked(database):
    bare = Service(dsn=database.dsn)
    try:
        reply = bare.request("POST", "/api/teacher/", data=json.dumps({"Name": "Без метки"}).encode())
        assert reply.status_code == 200 and "Set-Cookie" not in reply.headers
    finally:
        bare.stop()
