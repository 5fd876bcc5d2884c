"""How each resource route chooses by method and remainder: reply, console line or error report."""
import pytest

from apicheck import EMPTY, error, exchange
from records import insert, row, rows

STRCONV = error("strconv error")
NOT_SUPPORTED = error("This method is not supported")
NOT_GET = error("It is not GET method")


def ROW(table, key):
    return ("row", table, key)


def LIST(table, where="", args=None):
    return ("list", table, where, args)


@pytest.fixture(scope="module")
def seeded(database):
    for i in range(1, 6):
        insert(database, "teacher", name=f"T{i}", surname=f"S{i}", patronymic=f"P{i}", id_classroom=i)
    for name in ("Exam", "Credit"):
        insert(database, "attestation", name=name, shortname=name[:2])
    for start, end in (("8:30", "10:00"), ("10:10", "11:40")):
        insert(database, "lesson", timestart=start, timeend=end)
    for weeks in (18, 16):
        insert(database, "semester", weeksquantity=weeks)
    insert(database, "studyplan", id_specialty=1)
    insert(database, "subjectofplan", id_plan=1, id_subject=1, hoursquantitytotal=72)
    # Ids with a gap: the bound follows the largest id, not the number of rows.
    for key, name in ((1, "Lecture"), (2, "Practice"), (10, "Laboratory")):
        insert(database, "subjecttype", id=key, name=name)
    insert(database, "classroom", placequantity=30, iscomputer=1, id_building=1, name="214")
    insert(database, "classroom", placequantity=60, iscomputer=0, id_building=2, name="101")
    insert(database, "group", id_specialty=1, year=2, id_teacher=1, groupnumber="ИС-21", studentsquantity=25)
    insert(database, "group", id_specialty=2, year=1, id_teacher=2, groupnumber="<b>&", studentsquantity=20)
    insert(database, "specialty", code="09.02.07", name="Informatics", id_duration=3)
    insert(database, "subject", name="Mathematics", shortname="Math", id_professionalmodule=1, id_stype=1)
    return database


CASES = [
    # Checked routes, told on the teacher route (rows 1..5).
    ("GET", "/api/teacher/", LIST("teacher"), None),
    ("DELETE", "/api/teacher/", EMPTY, None),
    ("GET", "/api/teacher/5", ROW("teacher", 5), None),
    ("GET", "/api/teacher/+5", ROW("teacher", 5), None),
    ("GET", "/api/teacher/05", ROW("teacher", 5), None),
    ("GET", "/api/teacher/6", ROW("teacher", 0), None),  # one past the largest id passes
    ("GET", "/api/teacher/0", ROW("teacher", 0), None),
    ("GET", "/api/teacher/7", STRCONV, None),
    ("GET", "/api/teacher/-1", STRCONV, None),
    ("GET", "/api/teacher/abc", STRCONV, "console"),
    ("GET", "/api/teacher/5/", STRCONV, "console"),
    ("GET", "/api/teacher/%205", STRCONV, "console"),
    ("GET", "/api/teacher/9223372036854775808", STRCONV, "console"),
    ("DELETE", "/api/teacher/3", NOT_SUPPORTED, None),
    ("PUT", "/api/teacher/7", STRCONV, None),  # the id check comes before the refusal
    ("DELETE", "/api/teacher/x", STRCONV, "console"),
    # The other checked routes.
    ("GET", "/api/bellschedule/", LIST("lesson"), None),
    ("GET", "/api/bellschedule/2", ROW("lesson", 2), None),
    ("GET", "/api/bellschedule/4", STRCONV, None),
    ("DELETE", "/api/bellschedule/1", NOT_SUPPORTED, None),
    ("GET", "/api/studyplan/", LIST("studyplan"), None),
    ("GET", "/api/studyplan/1", ROW("studyplan", 1), None),
    ("GET", "/api/studyplan/3", STRCONV, None),
    ("GET", "/api/subjecttype/", LIST("subjecttype"), None),
    ("GET", "/api/subjecttype/10", ROW("subjecttype", 10), None),
    ("GET", "/api/subjecttype/11", ROW("subjecttype", 0), None),
    ("GET", "/api/subjecttype/5", ROW("subjecttype", 0), None),
    ("GET", "/api/subjecttype/12", STRCONV, None),
    ("DELETE", "/api/subjecttype/12", STRCONV, None),
    ("DELETE", "/api/subjecttype/11", NOT_SUPPORTED, None),
    # Attestation: no create handler, POST goes the way of other methods.
    ("GET", "/api/attestation/", LIST("attestation"), None),
    ("GET", "/api/attestation/2", ROW("attestation", 2), None),
    ("GET", "/api/attestation/4", STRCONV, None),
    ("POST", "/api/attestation/", EMPTY, None),
    ("POST", "/api/attestation/1", NOT_SUPPORTED, None),
    # Semester: neither create nor update; "weeks/" goes to the weeks lookup for every method.
    ("GET", "/api/semester/", LIST("semester"), None),
    ("POST", "/api/semester/", EMPTY, None),
    ("PATCH", "/api/semester/", EMPTY, None),
    ("UPDATE", "/api/semester/", EMPTY, None),
    ("UPDATE", "/api/semester/1", NOT_SUPPORTED, None),
    ("GET", "/api/semester/1", ROW("semester", 1), None),
    ("GET", "/api/semester/4", STRCONV, None),
    ("GET", "/api/semester/weeks", STRCONV, "console"),
    ("DELETE", "/api/semester/weeks/18", LIST("semester", "WHERE weeksquantity = 18"), None),
    # Subject of plan: only negative ids are refused.
    ("GET", "/api/subjectofplan/", LIST("subjectofplan"), None),
    ("GET", "/api/subjectofplan/1", ROW("subjectofplan", 1), None),
    ("GET", "/api/subjectofplan/1000", ROW("subjectofplan", 0), None),
    ("GET", "/api/subjectofplan/-1", STRCONV, None),
    ("GET", "/api/subjectofplan/x", STRCONV, "console"),
    ("DELETE", "/api/subjectofplan/1000", NOT_SUPPORTED, None),
    # Classroom: no id check, so negative ids pass; other methods are refused unread.
    ("GET", "/api/classroom/", LIST("classroom"), None),
    ("DELETE", "/api/classroom/", EMPTY, None),
    ("GET", "/api/classroom/2", ROW("classroom", 2), None),
    ("GET", "/api/classroom/-3", ROW("classroom", 0), None),
    ("GET", "/api/classroom/abc", STRCONV, "showError"),
    ("GET", "/api/classroom/computer/", STRCONV, "showError"),  # only the exact path is the lookup
    ("DELETE", "/api/classroom/abc", NOT_SUPPORTED, None),
    # Group (a reserved word as table name).
    ("GET", "/api/group/", LIST("group"), None),
    ("GET", "/api/group/1", ROW("group", 1), None),
    ("GET", "/api/group/2", ROW("group", 2), None),
    ("GET", "/api/group/99", ROW("group", 0), None),
    ("GET", "/api/group/-3", STRCONV, None),
    ("GET", "/api/group/abc", STRCONV, None),
    ("DELETE", "/api/group/", NOT_GET, None),
    ("DELETE", "/api/group/3", NOT_GET, None),
    # Specialty: every request but a GET of the bare prefix has its remainder read as an id.
    ("GET", "/api/specialty/", LIST("specialty"), None),
    ("GET", "/api/specialty/1", ROW("specialty", 1), None),
    ("GET", "/api/specialty/50", ROW("specialty", 0), None),
    ("GET", "/api/specialty/-1", STRCONV, None),
    ("GET", "/api/specialty/x", STRCONV, "console"),
    ("DELETE", "/api/specialty/", STRCONV, "console"),
    ("DELETE", "/api/specialty/-1", STRCONV, None),
    ("DELETE", "/api/specialty/1", NOT_GET, None),
    # Subject: a missing row is an error.
    ("GET", "/api/subject/", LIST("subject"), None),
    ("DELETE", "/api/subject/", EMPTY, None),
    ("GET", "/api/subject/1", ROW("subject", 1), None),
    ("GET", "/api/subject/9", error("error getting subject"), None),
    ("GET", "/api/subject/-1", error("error getting subject"), None),
    ("GET", "/api/subject/x", STRCONV, "showError"),
    ("DELETE", "/api/subject/1", NOT_GET, None),
]


def expected_body(database, expect):
    if isinstance(expect, tuple) and expect[0] == "row":
        return row(database, expect[1], expect[2])
    if isinstance(expect, tuple) and expect[0] == "list":
        return rows(database, expect[1], expect[2], expect[3])
    return expect


@pytest.mark.parametrize("method,path,expect,report", CASES, ids=[f"{c[0]} {c[1]}" for c in CASES])
def test_route_dispatch(service, seeded, method, path, expect, report):
    ex = exchange(service, method, path)
    assert ex.response.headers["Content-Type"] == "application/json"
    if expect is EMPTY:
        assert ex.text == ""
    else:
        assert ex.body == expected_body(seeded, expect)
    if isinstance(ex.body, dict) and "ID" in ex.body:
        # Members in declaration order.
        table = expect[1]
        assert list(ex.body) == list(row(seeded, table, 0))
    assert len(ex.requests) == 1 and ex.requests[0][0] == method
    got = ex.report()
    assert (got and got[0]) == (report or None), got
    if got and got[0] == "console":
        # The number parser's message names the rejected text.
        remainder = path.rsplit("/api/", 1)[1].split("/", 1)[1].replace("%20", " ")
        assert f'"{remainder}"' in got[1] and ("invalid syntax" in got[1] or "out of range" in got[1])


def test_reply_escapes_and_ends_with_a_line_end(service, seeded):
    ex = exchange(service, "GET", "/api/group/2")
    assert ex.text.endswith("}\n")
    assert r'"Groupnumber":"\u003cb\u003e\u0026"' in ex.text
    ex = exchange(service, "GET", "/api/group/1")
    assert '"Groupnumber":"ИС-21"' in ex.text


def test_methods_are_compared_exactly(service, seeded):
    # The HTTP client would upper-case the method, so it goes out raw.
    reply = service.raw(b"get /api/teacher/3 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
    assert reply.startswith(b"HTTP/1.1 200")
    assert reply.endswith(b'\r\n\r\n{"Error":"This method is not supported"}\n')
