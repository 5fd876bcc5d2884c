"""The generated week with its report, and its workbook, over HTTP."""
import io
import json

import openpyxl
import pytest

from harness import Service


@pytest.fixture(scope="module")
def svc(demo_database):
    service = Service(dsn=demo_database.dsn)
    yield service
    service.stop()


def week(svc, query):
    reply = svc.get("/api/schedule/week?" + query, timeout=120)
    assert reply.status_code == 200, reply.text
    assert reply.headers["Content-Type"] == "application/json"
    return reply.json()


def lessons(doc):
    """Every (group, subject, teacher) that the week's day lists name."""
    return {(day["Group"], subject, teacher)
            for days in doc["Week"] if days for day in days
            for slot in day["Table"] for subject, teacher in zip(slot["Subject"], slot["Teacher"]) if subject}


@pytest.mark.parametrize("mode", ["described", "complete"])
def test_a_week_of_either_mode_comes_with_its_report_and_replays_by_seed(svc, mode):
    doc = week(svc, f"mode={mode}&seed=7")
    assert (doc["Seed"], doc["Mode"]) == (7, mode)
    assert len(doc["Week"]) == 7
    report = doc["Report"]
    assert report["Required"] == report["Placed"] + report["Unplaced"] > 0
    assert week(svc, f"mode={mode}&seed=7") == doc


def test_the_complete_mode_places_every_placeable_unit_of_the_demo(svc):
    report = week(svc, "mode=complete&seed=3")["Report"]
    assert report["Placed"] == report["Placeable"]
    assert report["Violations"]["Total"] == 0


def test_without_a_seed_one_is_drawn_and_returned(svc):
    first, second = week(svc, "mode=described"), week(svc, "mode=described")
    assert isinstance(first["Seed"], int) and first["Seed"] != second["Seed"]
    assert week(svc, f"mode=described&seed={first['Seed']}")["Week"] == first["Week"]


@pytest.mark.parametrize("query,named", [
    ("mode=best", "mode"),
    ("source=cloud", "source"),
    ("seed=-1", "seed"),
    ("seed=12x", "seed"),
    ("seed=", "seed"),
    ("seed=99999999999999999999", "seed"),
    ("weeks=3", "weeks"),
    ("weeks=", "weeks"),
])
def test_a_bad_parameter_is_refused_by_name(svc, query, named):
    for path in ("/api/schedule/week?", "/api/schedule/workbook?"):
        reply = svc.get(path + query)
        assert reply.status_code == 400
        assert reply.json()["Error"].startswith(f"bad parameter {named}")


def test_a_teacher_and_subject_added_over_the_api_reach_the_next_week(svc, demo_database):
    teacher = {"Name": "Зоя", "Surname": "Юрьева", "Patronymic": "Ивановна", "IDClassroom": 1}
    assert "Error" not in svc.request("POST", "/api/teacher/", data=json.dumps(teacher)).json()
    subject = {"Name": "Астрономия", "Shortname": "Астроном", "IDStype": 0}
    assert "Error" not in svc.request("POST", "/api/subject/", data=json.dumps(subject)).json()
    teacher_id = demo_database.query("SELECT MAX(id) AS id FROM teacher")[0]["id"]
    subject_id = demo_database.query("SELECT MAX(id) AS id FROM subject")[0]["id"]
    # Assigning a subject to a group has no route of its own: the row goes in directly.
    demo_database.query("INSERT INTO subjectofgroup (id_subject, id_group, id_teacher, id_semester, "
                        "id_attestation, hoursquantity) VALUES (%s, 1, %s, 1, 1, 32)", (subject_id, teacher_id))

    from_db = week(svc, "mode=complete&seed=5")
    lines = [line for line in from_db["Report"]["Lines"] if line["Subject"] == "Астроном"]
    assert lines and lines[0]["Group"] == "ИС-11" and lines[0]["Required"] > 0
    assert any(subject == "Астроном" and teacher.startswith("Зоя") for _, subject, teacher in lessons(from_db))
    from_files = week(svc, "mode=complete&seed=5&source=files")
    assert not [line for line in from_files["Report"]["Lines"] if line["Subject"] == "Астроном"]


@pytest.mark.parametrize("weeks,sheets", [
    ("&weeks=1", 7),  # six working days and the report
    ("", 13),         # the complete mode from the database: each day odd and even, and the report
])
def test_the_workbook_is_a_download_of_the_same_week(svc, weeks, sheets):
    reply = svc.get("/api/schedule/workbook?mode=complete&seed=11" + weeks, timeout=120)
    assert reply.status_code == 200
    assert reply.headers["Content-Type"] == "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"
    assert reply.headers["Content-Disposition"] == 'attachment; filename="week-complete-11.xlsx"'
    book = openpyxl.load_workbook(io.BytesIO(reply.content))
    assert len(book.sheetnames) == sheets
    if sheets == 13:
        assert book.sheetnames[:2] == ["Понедельник (нечётная)", "Понедельник (чётная)"]
    cells = {str(c.value) for sheet in book.worksheets[:sheets - 1] for row in sheet.iter_rows() for c in row if c.value}
    placed = {subject for _, subject, _ in lessons(week(svc, "mode=complete&seed=11" + weeks))}
    assert placed & cells
