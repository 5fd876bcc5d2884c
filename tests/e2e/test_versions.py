"""A kept timetable's life through the real database: generate and keep a version,
list and read it, publish it into the stored day schedules, refuse a stale one."""
import json

import pytest

from harness import Service

DAYS = ["sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"]


@pytest.fixture(scope="module")
def svc(demo_database):
    service = Service(dsn=demo_database.dsn)
    yield service
    service.stop()


def post(svc, path, body=None, **kwargs):
    return svc.request("POST", path, data=json.dumps(body) if body is not None else "", timeout=300, **kwargs)


@pytest.fixture(scope="module")
def version(svc):
    reply = post(svc, "/api/schedule/versions", {"Mode": "complete", "Seed": 7, "Note": "первый"})
    assert reply.status_code == 201, reply.text
    return reply.json()


def lessons(weeks):
    """(group, half, week, day, pair, subject, teacher, cabinet) of every lesson."""
    out = []
    for w, week in enumerate(weeks):
        for day_list in week:
            for day in day_list or []:
                for pair, row in enumerate(day["Table"] or [], start=1):
                    s, t, c = row["Subject"], row["Teacher"], row["Cabinet"]
                    if s[0] and (s[0], t[0], c[0]) == (s[1], t[1], c[1]):
                        out.append((day["Group"], "ALL", w, day["Day"], pair, s[0], t[0], c[0]))
                        continue
                    for h, half in enumerate("AB"):
                        if s[h]:
                            out.append((day["Group"], half, w, day["Day"], pair, s[h], t[h], c[h]))
    return out


def test_a_generated_version_is_kept_listed_and_read_back(svc, version):
    assert version["Parent"] == 0 and version["Note"] == "первый" and version["Seed"] == 7
    assert version["Mode"] == "complete" and version["Placed"] <= version["Required"]
    assert version["Published"] is False and version["Stale"] is False
    week = svc.get("/api/schedule/week?mode=complete&seed=7", timeout=300).json()
    kept = svc.get(f"/api/schedule/versions/{version['ID']}").json()
    assert kept["Weeks"] == week["Weeks"] and kept["Week"] == week["Week"]
    assert kept["Report"]["Required"] == version["Required"] and kept["Pins"] == []
    listed = svc.get("/api/schedule/versions").json()
    assert listed[0]["ID"] == version["ID"] and "Weeks" not in listed[0]
    workbook = svc.get(f"/api/schedule/versions/{version['ID']}/workbook")
    assert workbook.status_code == 200 and workbook.content[:2] == b"PK"


@pytest.mark.parametrize("method,path,body,status", [
    ("GET", "/api/schedule/versions/999999", None, 404),
    ("GET", "/api/schedule/versions/abc", None, 404),
    ("GET", "/api/schedule/versions/999999/workbook", None, 404),
    ("DELETE", "/api/schedule/versions", None, 404),
    ("POST", "/api/schedule/versions", {"Mode": "fast"}, 400),
    ("POST", "/api/schedule/versions", {"Weeks": 3}, 400),
    ("POST", "/api/schedule/versions", {"Seed": -1}, 400),
    ("POST", "/api/schedule/versions", [], 400),
    ("POST", "/api/schedule/versions/999999/publish", {"TermStart": "2026-09-07"}, 404),
])
def test_bad_requests_and_unknown_versions(svc, method, path, body, status):
    reply = svc.request(method, path, data=json.dumps(body) if body is not None else "")
    assert reply.status_code == status, reply.text
    assert "Error" in reply.json()


@pytest.mark.parametrize("body", [
    {},
    {"TermStart": "2026-09-08"},           # a Tuesday
    {"TermStart": "2026-02-30"},
    {"TermStart": "7 Sept"},
    {"TermStart": "2026-09-07", "Holidays": ["2026-13-01"]},
    {"TermStart": "2026-09-07", "Force": "yes"},
])
def test_publishing_wants_a_monday_and_real_dates(svc, version, body):
    reply = post(svc, f"/api/schedule/versions/{version['ID']}/publish", body)
    assert reply.status_code == 400, reply.text


def test_publishing_writes_the_stored_day_schedules_for_both_weeks(svc, demo_database, version):
    assert svc.get("/api/schedule/published").status_code == 404
    reply = post(svc, f"/api/schedule/versions/{version['ID']}/publish",
                 {"TermStart": "2026-09-07", "Holidays": ["2026-11-04"]})
    assert reply.status_code == 201, reply.text
    assert reply.json()["TermStart"] == "2026-09-07"
    published = svc.get("/api/schedule/published").json()
    assert published["ID"] == version["ID"] and published["Holidays"] == ["2026-11-04"]
    assert published["TermWeeks"] > 0 and published["PublishedAt"].endswith("Z")

    kept = svc.get(f"/api/schedule/versions/{version['ID']}").json()
    expected = sorted((g, h, w, DAYS[d], p, s, c) for g, h, w, d, p, s, t, c in lessons(kept["Weeks"]))
    stored = demo_database.query(
        "SELECT g.groupnumber AS g, l.half AS h, d.is_even_week AS w, d.weekday AS d, "
        "(SELECT COUNT(*) FROM lesson b WHERE b.id <= l.id_lessonnumber) AS p, s.shortname AS s, c.name AS c "
        "FROM scheduleofgroup l JOIN schedule d ON d.id = l.id_schedule JOIN `group` g ON g.id = l.id_group "
        "JOIN subject s ON s.id = l.id_subject JOIN classroom c ON c.id = l.id_classroom")
    assert sorted((r["g"], r["h"], r["w"], r["d"], r["p"], r["s"], r["c"]) for r in stored) == expected
    assert {r["w"] for r in stored} == {0, 1}
    listed = svc.get("/api/schedule/versions").json()
    assert [v["Published"] for v in listed if v["ID"] == version["ID"]] == [True]

    # The described routes still read the stored lessons in their own shape.
    row = svc.get("/api/groupschedule/").json()[0]
    assert sorted(row) == ["ID", "IDClassroom", "IDGroup", "IDLessonnumber", "IDSchedule", "IDSubject"]


def test_a_stale_version_is_refused_unless_forced(svc, version):
    teacher = svc.get("/api/teacher/1").json()
    away = {"Unavailable": [{"Week": "both", "Day": 6, "Pairs": [11]}]}
    assert svc.request("PUT", "/api/teacher/1/availability", data=json.dumps(away)).status_code == 200
    try:
        listed = {v["ID"]: v for v in svc.get("/api/schedule/versions").json()}
        assert listed[version["ID"]]["Stale"] is True
        refused = post(svc, f"/api/schedule/versions/{version['ID']}/publish", {"TermStart": "2026-09-07"})
        assert refused.status_code == 409
        assert "преподаватели" in refused.json()["Error"] and teacher["Name"] in refused.json()["Error"]
        forced = post(svc, f"/api/schedule/versions/{version['ID']}/publish",
                      {"TermStart": "2026-09-07", "Force": True})
        assert forced.status_code == 201, forced.text
    finally:
        svc.request("PUT", "/api/teacher/1/availability", data=json.dumps({"Unavailable": []}))
