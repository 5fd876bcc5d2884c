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

    # The trail names the publication and the version, without the version's weeks.
    trail = {r["Table"]: r for r in svc.get("/api/audit?limit=200").json()["Records"]}
    assert trail["timetablepublication"]["After"]["IDVersion"] == version["ID"]
    assert trail["timetableversion"]["After"]["Body"] == ""

    # The group's calendar feed has one event per lesson that has a bell time.
    group = demo_database.query("SELECT id FROM `group` WHERE groupnumber = 'ИС-21'")[0]["id"]
    bells = demo_database.query("SELECT COUNT(*) AS n FROM lesson")[0]["n"]
    feed = svc.get(f"/api/ical/group/{group}.ics")
    assert feed.status_code == 200 and feed.headers["Content-Type"].startswith("text/calendar")
    assert feed.text.count("BEGIN:VEVENT") == sum(
        1 for g, h, w, d, p, *_ in lessons(kept["Weeks"]) if g == "ИС-21" and p <= bells)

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


def address(lesson, **change):
    group, half, week, day, pair, *_ = lesson
    out = {"Group": group, "Half": half, "Week": ["odd", "even"][week], "Day": day, "Pair": pair}
    out.update(change)
    return out


def kept_lessons(svc, version_id):
    return lessons(svc.get(f"/api/schedule/versions/{version_id}").json()["Weeks"])


def test_a_move_onto_a_busy_teacher_is_refused_with_its_reason_unless_forced(svc, version):
    every = kept_lessons(svc, version["ID"])
    # A whole-group lesson, and a time its teacher teaches another group while its own group is free.
    busy_group = {(g, w, d, p) for g, h, w, d, p, *_ in every}
    move = next((mine, theirs) for mine in every for theirs in every
                if mine[1] == "ALL" and theirs[6] == mine[6] and theirs[0] != mine[0] and theirs[2] == mine[2]
                and (mine[0], theirs[2], theirs[3], theirs[4]) not in busy_group)
    mine, theirs = move
    edit = {"Op": "move", **address(mine), "To": {"Day": theirs[3], "Pair": theirs[4]}}
    refused = post(svc, f"/api/schedule/versions/{version['ID']}/edits", {"Edits": [edit]})
    assert refused.status_code == 409, refused.text
    conflict = next(c for c in refused.json()["Conflicts"] if c["Kind"] == "teacher")
    assert theirs[0] in conflict["Text"] and mine[6].split()[0] in conflict["Text"]
    assert conflict["Free"] is None or {"Week", "Day", "Pair"} <= set(conflict["Free"])

    forced = post(svc, f"/api/schedule/versions/{version['ID']}/edits", {"Edits": [edit], "Force": True})
    assert forced.status_code == 201, forced.text
    child = forced.json()
    assert child["Parent"] == version["ID"]
    assert any(v["Kind"] == "teacher_double_booking" for v in child["Report"]["Violations"]["List"])
    diff = svc.get(f"/api/schedule/versions/{version['ID']}/diff/{child['ID']}").json()
    assert [(m["From"]["Pair"], m["To"]["Pair"]) for m in diff["Moved"]] == [(mine[4], theirs[4])]
    assert diff["Added"] == [] and diff["Removed"] == []


@pytest.mark.parametrize("edit,named", [
    ({"Op": "move", "Group": "ИС-21", "Day": 1, "Pair": 11, "To": {"Day": 2, "Pair": 1}}, "edit 1"),
    ({"Op": "clear", "Group": "ИС-21", "Day": 7, "Pair": 1}, "Day"),
    ({"Op": "fly", "Group": "ИС-21", "Day": 1, "Pair": 1}, "Op"),
    ({"Op": "clear", "Group": 999999, "Day": 1, "Pair": 1}, "999999"),
])
def test_an_edit_of_nothing_or_out_of_range_is_named(svc, version, edit, named):
    reply = post(svc, f"/api/schedule/versions/{version['ID']}/edits", {"Edits": [edit]})
    assert reply.status_code == 400, reply.text
    assert named in reply.json()["Error"]


def test_a_replan_frees_the_absent_teacher_and_keeps_the_pinned_lessons(svc, version):
    every = kept_lessons(svc, version["ID"])
    teacher, day = max(((l[6], l[3]) for l in every if l[2] == 0),
                       key=lambda td: sum(1 for l in every if (l[6], l[3], l[2]) == (*td, 0)))
    theirs = [l for l in every if (l[6], l[3], l[2]) == (teacher, day, 0)]
    other = next(l for l in every if l[3] == day and l[2] == 0 and l[6] != teacher)
    pinned = post(svc, f"/api/schedule/versions/{version['ID']}/edits",
                  {"Edits": [{"Op": "pin", **address(other)}]})
    assert pinned.status_code == 201, pinned.text
    assert pinned.json()["Pins"] == [address(other)]

    reply = post(svc, f"/api/schedule/versions/{pinned.json()['ID']}/replan",
                 {"Absent": [{"Teacher": teacher, "Week": "odd", "Days": [day]}], "Seed": 3})
    assert reply.status_code == 201, reply.text
    planned = reply.json()
    after = lessons(planned["Weeks"])
    assert not [l for l in after if (l[6], l[3], l[2]) == (teacher, day, 0)]
    assert other in after and planned["Pins"] == [address(other)]
    replaced = len(theirs) - len(planned["Unplaced"])
    assert len(planned["Diff"]["Moved"]) >= replaced and planned["Moved"] < 3 * len(theirs)
    assert all(u["Reason"] for u in planned["Unplaced"])
