"""The export of teachers and the groups' subjects as the generator's records."""
import pytest

from apicheck import exchange
from records import insert


@pytest.fixture(scope="module")
def seeded(database):
    insert(database, "classroom", name="214", iscomputer=1)
    insert(database, "classroom", name="101", iscomputer=0)
    insert(database, "teacher", name="Жжжж", surname="Бббб", patronymic="Вввв", id_classroom=1)
    insert(database, "teacher", name="Kkkk", surname="Llll", patronymic="Mmmm", id_classroom=2)
    insert(database, "teacher", name="Solo", surname="L", patronymic="", id_classroom=99)
    for number in ("G-1", "G-2", "G-3"):
        insert(database, "group", groupnumber=number)
    for key, weeks in ((1, 2), (2, 18), (3, 0)):
        insert(database, "semester", id=key, weeksquantity=weeks)
    for name, short, stype in (("Mathematics", "Math", 1), ("Informatics", "Inf", 0), ("Sport", "PE", 5)):
        insert(database, "subject", name=name, shortname=short, id_stype=stype)
    # A row of group 2 comes first in the table; group 1's subjects still come first.
    rows = [(2, 3, 1, 3, 10), (1, 1, 1, 1, 7), (1, 2, 2, 2, 75), (2, 99, 99, 99, 7)]
    for group, subject, teacher, semester, hours in rows:
        insert(database, "subjectofgroup", id_group=group, id_subject=subject, id_teacher=teacher,
               id_semester=semester, hoursquantity=hours)
    return database


TEACHERS = [
    {"name": "Жжжж Б.В.", "cabinets": [{"name": "214", "is_computer": True}]},
    {"name": "Kkkk Ll.Mm.", "cabinets": [{"name": "101", "is_computer": False}]},
    {"name": "Solo L..", "cabinets": None},  # no such classroom; short parts give what they have
]


def subject(name, teacher, is_computer, theory, practice, week):
    return {"Name": name, "Teacher": teacher, "Teacher2": teacher, "IsComputer": is_computer, "SaveWeek": 0,
            "Theory": theory, "Practice": {"A": practice, "B": practice}, "WeekLessons": {"A": week, "B": week}}


SUBJECTS = [
    subject("Math", "Жжжж Б.В.", False, 0, 3, 1),   # practical, 7 hours over 2 weeks: 7/2 = 3, halved 1
    subject("Inf", "Kkkk Ll.Mm.", True, 37, 0, 2),  # computer, 75 hours over 18 weeks: 4, halved 2
    subject("PE", "Жжжж Б.В.", False, 0, 0, 0),     # another type; a semester of 0 weeks
    subject("", " ..", True, 3, 0, 0),              # subject, teacher and semester not found
]


def test_teacher_export(service, seeded):
    ex = exchange(service, "GET", "/api/getteachers")
    assert ex.body == TEACHERS
    assert list(ex.body[0]) == ["name", "cabinets"] and list(ex.body[0]["cabinets"][0]) == ["name", "is_computer"]
    # No content type is set: the JSON text is sniffed as plain text.
    assert ex.response.headers["Content-Type"] == "text/plain; charset=utf-8"
    assert ex.text.endswith("]\n")
    assert ex.requests == [] and ex.report() is None
    # Every method alike, and the same reply again.
    assert exchange(service, "POST", "/api/getteachers").text == ex.text


def test_group_export(service, seeded):
    ex = exchange(service, "GET", "/api/getgroups/")
    assert ex.body == SUBJECTS
    assert list(ex.body[0]) == ["Name", "Teacher", "Teacher2", "IsComputer", "SaveWeek", "Theory", "Practice",
                                "WeekLessons"]
    assert ex.response.headers["Content-Type"] == "text/plain; charset=utf-8"
    assert ex.requests == []
    # One line per subject row, with the semester as it was found.
    assert ex.plain == ["{1 2}", "{2 18}", "{3 0}", "{0 0}"]
    again = exchange(service, "DELETE", "/api/getgroups/anything?x=1")
    assert again.text == ex.text


def test_exports_of_an_empty_database_are_null(start_service, mariadb):
    db = mariadb.create_database()
    try:
        svc = start_service(dsn=db.dsn)
        assert exchange(svc, "GET", "/api/getteachers").text == "null\n"
        assert exchange(svc, "GET", "/api/getgroups/").text == "null\n"
        # Groups without subject rows give null too.
        insert(db, "group", groupnumber="G-1")
        assert exchange(svc, "GET", "/api/getgroups/").text == "null\n"
    finally:
        db.drop()
