"""Create and update handlers of every route that has them: messages, reports, rows written."""
import json

import pytest

from apicheck import error, exchange, result
from records import insert, row, rows

# prefix, table, body of a create, member changed by an update and its new value,
# create (error, result, report of an unreadable body), update (error, result, report).
WRITES = [
    ("/api/bellschedule/", "lesson", {"Timestart": "8:30", "Timeend": "10:00"}, ("Timeend", "10:05"),
     ("error add new Lesson", "added new Lesson", "console"),
     ("error update Lesson", "updated Lesson", "showError")),
    ("/api/classroom/", "classroom", {"Placequantity": 30, "Iscomputer": True, "IDBuilding": 2, "Name": "214"},
     ("Name", "215"),
     ("error add new classroom", "added new classroom", "showError"),
     ("error update Classroom", "Successfully updated Classroom", "console")),
    ("/api/group/", "group",
     {"IDSpecialty": 1, "Year": 2, "IDTeacher": 1, "Groupnumber": "ИС-21", "Studentsquantity": 25},
     ("Groupnumber", "ИС-22"),
     ("error add new Group", "added new Group", None),
     ("error update Group", "updated Group", None)),
    ("/api/specialty/", "specialty", {"Code": "09.02.07", "Name": "Informatics", "IDDuration": 3},
     ("Name", "Informatics 2"),
     ("error add new Specialty", "added new Specialty", "console"),
     ("error update specialty", "updated specialty", "showError")),
    ("/api/studyplan/", "studyplan", {"IDSpecialty": 4}, ("IDSpecialty", 5),
     ("error add new StudyPlan", "added new StudyPlan", "console"),
     ("error update StudyPlan", "updated StudyPlan", "showError")),
    ("/api/subject/", "subject", {"Name": "Mathematics", "Shortname": "Math", "ID_professionalmodule": 1,
                                  "IDStype": 1}, ("Shortname", "Ma"),
     ("error add new Subject", "added new Subject", "console"),
     ("error update subject", "updated subject", "showError")),
    ("/api/subjectofplan/", "subjectofplan", {"IDPlan": 1, "IDSubject": 2, "Hoursquantitytotal": 72},
     ("Hoursquantitytotal", 80),
     ("error add new Subjectofplan", "added new Subjectofplan", "console"),
     ("error update Subjectofplan", "updated Subjectofplan", "showError")),
    ("/api/subjecttype/", "subjecttype", {"Name": "Lecture"}, ("Name", "Lab"),
     ("error add new Subjecttype", "added new Subjecttype", "console"),
     ("error update subjecttype", "updated subjecttype", "showError")),
    ("/api/teacher/", "teacher", {"Name": "Kkkk", "IDClassroom": 1, "Surname": "Llll", "Patronymic": "Mmmm"},
     ("Surname", "X"),
     ("error add new teacher", "added new teacher", "console"),
     ("error update teacher", "updated teacher", "showError")),
    ("/api/groupschedule/", "scheduleofgroup",
     {"IDSubject": 1, "IDGroup": 1, "IDSchedule": 1, "IDLessonnumber": 2, "IDClassroom": 1}, ("IDClassroom", 3),
     ("error add new ScheduleOfGroup", "added new ScheduleOfGroup", "console"),
     ("error update ScheduleOfGroup", "updated ScheduleOfGroup", "showError")),
    # The module endpoint answers a creation with the cycle's texts.
    ("/api/module/", "professionalmodule", {"Name": "PM.01", "Shortname": "PM1", "IDCycle": 1}, ("Name", "PM.02"),
     ("error add new cycle", "added new cycle", "console"),
     ("error update module", "updated module", "showError")),
    ("/api/cycle/", "cycle", {"Name": "General", "Shortname": "G"}, ("Shortname", "GG"),
     ("error add new cycle", "added new cycle", "console"),
     ("error update cycle", "updated cycle", "showError")),
    ("/api/attestation/", "attestation", None, ("Name", "Exam 2"),
     None,
     ("error update Attestation", "updated Attestation", "showError")),
]
CREATES = [w for w in WRITES if w[2] is not None]
UNREADABLE = ["{not json", "", '{"ID":-1}', "[1]"]


def report_kind(ex):
    got = ex.report()
    if got:
        assert got[1].strip()  # the reader's message
    return got and got[0]


@pytest.mark.parametrize("prefix,table,body,change,create,update", CREATES, ids=[w[1] for w in CREATES])
def test_create(service, database, prefix, table, body, change, create, update):
    create_error, create_result, create_report = create
    before = rows(database, table)
    # The remainder plays no part.
    ex = exchange(service, "POST", prefix + "99", json.dumps(body))
    assert ex.body == result(create_result)
    after = rows(database, table)
    assert len(after) == len(before) + 1
    created = after[-1]
    assert {k: created[k] for k in body} == body
    assert len(ex.requests) == 1
    if table == "classroom":
        assert ex.plain == [f"{{{created['ID']} 30 true 2 214}}"]
    else:
        assert ex.report() is None

    # A row that cannot be inserted (its id is taken) is no success.
    ex = exchange(service, "POST", prefix, json.dumps(dict(body, ID=created["ID"])))
    assert ex.body == error(create_error)
    assert rows(database, table) == after

    for text in UNREADABLE:
        ex = exchange(service, "POST", prefix, text)
        assert ex.body == error(create_error), text
        assert report_kind(ex) == create_report, text
        assert rows(database, table) == after


@pytest.mark.parametrize("prefix,table,body,change,create,update", WRITES, ids=[w[1] for w in WRITES])
def test_update(service, database, prefix, table, body, change, create, update):
    update_error, update_result, update_report = update
    member, value = change
    insert(database, table)
    target = rows(database, table)[-1]
    others = [r for r in rows(database, table) if r["ID"] != target["ID"]]

    for method, new in (("UPDATE", value), ("PATCH", value * 2)):
        # The body's ID selects the row; the remainder plays no part.
        ex = exchange(service, method, prefix + "1", json.dumps({"ID": target["ID"], member: new}))
        assert ex.body == result(update_result), method
        assert ex.report() is None and len(ex.requests) == 1
        assert row(database, table, target["ID"]) == dict(target, **{member: new}), method
    changed = row(database, table, target["ID"])

    # Without ID, or with an ID that no row has, nothing changes, and that is no failure.
    for text in (json.dumps({member: value}), json.dumps({"ID": 999999, member: value})):
        ex = exchange(service, "PATCH", prefix, text)
        assert ex.body == result(update_result), text
    assert row(database, table, target["ID"]) == changed
    assert [r for r in rows(database, table) if r["ID"] != target["ID"]] == others

    for text in UNREADABLE:
        ex = exchange(service, "UPDATE", prefix, text)
        assert ex.body == error(update_error), text
        assert report_kind(ex) == update_report, text
    assert row(database, table, target["ID"]) == changed


def test_update_writes_only_fields_that_are_set(service, database):
    insert(database, "teacher", name="Kkkk", surname="Llll", patronymic="Mmmm", id_classroom=4)
    key = rows(database, "teacher")[-1]["ID"]
    before = row(database, "teacher", key)
    ex = exchange(service, "UPDATE", "/api/teacher/",
                  json.dumps({"ID": key, "Surname": "X", "Name": "", "IDClassroom": 0}))
    assert ex.body == result("updated teacher")
    assert row(database, "teacher", key) == dict(before, Surname="X")


def test_create_with_a_zero_record(service, database):
    # The body null is the all-zero record; the database gives it an id.
    before = len(rows(database, "subjecttype"))
    ex = exchange(service, "POST", "/api/subjecttype/", "null")
    assert ex.body == result("added new Subjecttype")
    created = rows(database, "subjecttype")
    assert len(created) == before + 1 and created[-1]["Name"] == "" and created[-1]["ID"] > 0
