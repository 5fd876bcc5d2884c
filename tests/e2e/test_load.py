"""The teaching load route: the subject rows of one group or one teacher, read-only."""
import pytest

from apicheck import EMPTY, error, exchange
from records import insert

# (group, teacher, subject, semester, attestation, hours)
ROWS = [(1, 1, 1, 1, 1, 32), (1, 2, 2, 1, 2, 48), (2, 1, 3, 2, 1, 36), (3, 3, 1, 2, 3, 54)]


@pytest.fixture(scope="module")
def seeded(database):
    for group, teacher, subject, semester, attestation, hours in ROWS:
        insert(database, "subjectofgroup", id_group=group, id_teacher=teacher, id_subject=subject,
               id_semester=semester, id_attestation=attestation, hoursquantity=hours)
    return database


def load(where):
    return [{"ID": i + 1, "IDSubject": s, "IDGroup": g, "IDTeacher": t, "IDSemester": m, "IDAttestation": a,
             "Hoursquantity": h} for i, (g, t, s, m, a, h) in enumerate(ROWS) if where(g, t)]


CASES = [
    ("GET", "/api/load/group/1", load(lambda g, t: g == 1)),
    ("GET", "/api/load/group/+2", load(lambda g, t: g == 2)),
    ("GET", "/api/load/teacher/1", load(lambda g, t: t == 1)),
    ("GET", "/api/load/teacher/9", []),
    ("GET", "/api/load/group/x", error("strconv error")),
    ("GET", "/api/load/group/-1", error("strconv error")),
    ("GET", "/api/load/group/", error("strconv error")),
    ("GET", "/api/load/room/1", error("unknown load")),
    ("GET", "/api/load/", error("unknown load")),
    ("POST", "/api/load/group/1", EMPTY),  # read-only: writes get the empty reply
    ("PATCH", "/api/load/teacher/1", EMPTY),
]


@pytest.mark.parametrize("method,path,expect", CASES, ids=[f"{c[0]} {c[1]}" for c in CASES])
def test_load(service, seeded, method, path, expect):
    ex = exchange(service, method, path, data="{}" if method != "GET" else None)
    assert ex.response.headers["Content-Type"] == "application/json"
    if expect is EMPTY:
        assert ex.text == ""
    else:
        body = ex.body
        if isinstance(body, list):
            body = sorted(body, key=lambda r: r["ID"])
        assert body == expect
    assert len(ex.requests) == 1
    assert ex.report() is None
    assert len(seeded.query("SELECT id FROM subjectofgroup")) == len(ROWS)
