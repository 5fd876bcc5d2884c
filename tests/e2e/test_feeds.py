"""The published timetable for students and teachers: the calendar feeds, read by
a calendar library with the recurrences expanded, and the read-only view pages."""
import datetime
import json
import os

import pytest
from dateutil.rrule import rrulestr
from icalendar import Calendar

from harness import Service, make_workdir
from records import insert

ZONE = "Europe/Moscow"
MSK = datetime.timezone(datetime.timedelta(hours=3))
TERM = "2026-09-07"
SECRET = "feeds-token-1"


def row(subject="", teacher="", cabinet="", half=None):
    """One pair of a group's day table: a whole-group lesson, or one half's."""
    if half is None:
        return {"Subject": [subject] * 2, "Teacher": [teacher] * 2, "Cabinet": [cabinet] * 2}
    pick = (lambda v: [v, ""]) if half == "A" else (lambda v: ["", v])
    return {"Subject": pick(subject), "Teacher": pick(teacher), "Cabinet": pick(cabinet)}


def day(group, day_number, pairs):
    """A group's day: {pair number: row}."""
    table = [row() for _ in range(11)]
    for pair, r in pairs.items():
        table[pair - 1] = r
    return {"Day": day_number, "Group": group, "Table": table}


def week(*days):
    lists = [None] * 7
    for d in days:
        lists[d["Day"]] = (lists[d["Day"]] or []) + [d]
    return lists


PETROV = "Петров С.А."
IVANOVA = "Иванова А.Б."
HISTORY = "История; право, часть 2"


def weeks(math_wednesday=(3, 1)):
    """The odd and the even week; the second Wednesday-ish maths lesson stands at math_wednesday."""
    odd = week(day("ИС-21", 1, {1: row("Математика", PETROV, "203"),
                                2: row("Информатика", IVANOVA, "301", half="A"),
                                4: row("Физика", PETROV, "203")}),           # pair 4 has no bell time
               day("ИС-21", math_wednesday[0], {math_wednesday[1]: row("Математика", PETROV, "203")}),
               day("ИС-22", 1, {2: row("Математика", PETROV, "204")}))
    even = week(day("ИС-21", 2, {3: row(HISTORY, IVANOVA, "105")}))
    return [odd, even]


@pytest.fixture(scope="module")
def college(database):
    insert(database, "group", id=1, groupnumber="ИС-21")
    insert(database, "group", id=2, groupnumber="ИС-22")
    insert(database, "teacher", id=1, name="Петров", surname="Сергей", patronymic="Андреевич")
    insert(database, "teacher", id=2, name="Иванова", surname="Анна", patronymic="Борисовна")
    insert(database, "teacher", id=3, name="Сидоров", surname="Олег", patronymic="Ильич")
    for start, end in (("08:30", "10:00"), ("10:10", "11:40"), ("12:10", "13:40"), ("", "")):
        insert(database, "lesson", timestart=start, timeend=end)
    return database


def publish(database, body, term=TERM, term_weeks=6, holidays=("2026-09-09", "2026-09-15", "2026-12-31")):
    """A version and its publication, as the publish route stores them."""
    insert(database, "timetableversion", created="2026-09-01T08:00:00Z", mode="complete", source="db",
           weeks=len(body), body=json.dumps(body, ensure_ascii=False))
    version = database.query("SELECT MAX(id) AS id FROM timetableversion")[0]["id"]
    insert(database, "timetablepublication", id_version=version, published_at="2026-09-01T08:30:00Z",
           published_by="office", term_start=term, term_weeks=term_weeks, holidays=json.dumps(list(holidays)))


@pytest.fixture(scope="module")
def svc(college):
    s = Service(dsn=college.dsn, env={"TIMETABLE_TIMEZONE": ZONE})
    yield s
    s.stop()


def calendar_of(svc, path):
    reply = svc.get(path)
    assert reply.status_code == 200, reply.text
    assert reply.headers["Content-Type"].startswith("text/calendar")
    raw = reply.content
    assert b"\n" not in raw.replace(b"\r\n", b""), "CRLF line ends only"
    assert all(len(line) <= 75 for line in raw.split(b"\r\n")), "folded at 75 octets"
    return Calendar.from_ical(raw)


def occurrences(event):
    """Every start of a recurring event, its EXDATEs taken out."""
    start = event.decoded("DTSTART")
    rule = rrulestr(event["RRULE"].to_ical().decode(), dtstart=start)
    excluded = set()
    exdates = event.get("EXDATE", [])
    for entry in exdates if isinstance(exdates, list) else [exdates]:
        excluded.update(d.dt for d in entry.dts)
    return [t for t in rule if t not in excluded]


def events(cal):
    return [c for c in cal.walk("VEVENT")]


def test_before_anything_is_published(svc):
    assert svc.get("/api/ical/group/1.ics").status_code == 404
    page = svc.get("/view/group/1")
    assert page.status_code == 200
    assert "не опубликовано" in page.text


def test_group_feed_occurrences_times_and_holidays(svc, college):
    publish(college, weeks())
    cal = calendar_of(svc, "/api/ical/group/1.ics")
    assert [tz["TZID"] for tz in cal.walk("VTIMEZONE")] == [ZONE]
    by_summary = {}
    for e in events(cal):
        by_summary.setdefault(str(e["SUMMARY"]), []).append(e)
    # Physics stands in a pair without a bell time: no event.
    assert sorted(by_summary) == sorted(["Математика", "Информатика (подгруппа A)", HISTORY])
    counts = {name: sorted(len(occurrences(e)) for e in found) for name, found in by_summary.items()}
    # Six weeks: three odd and three even; 9 September (odd Wednesday) and 15 September
    # (even Tuesday) are holidays; 31 December lies after the term.
    assert counts == {"Математика": [2, 3], "Информатика (подгруппа A)": [3], HISTORY: [2]}

    monday = next(e for e in by_summary["Математика"] if e.decoded("DTSTART").weekday() == 0)
    starts = occurrences(monday)
    assert starts[0] == datetime.datetime(2026, 9, 7, 8, 30, tzinfo=MSK)
    assert starts[-1] == datetime.datetime(2026, 10, 5, 8, 30, tzinfo=MSK)
    assert monday.decoded("DTEND") - monday.decoded("DTSTART") == datetime.timedelta(minutes=90)
    assert str(monday["LOCATION"]) == "203"
    assert PETROV in str(monday["DESCRIPTION"])
    history = by_summary[HISTORY][0]
    assert [t.date() for t in occurrences(history)] == [datetime.date(2026, 9, 29), datetime.date(2026, 10, 13)]
    # UNTIL is UTC and takes in the term's last day, Sunday 18 October.
    until = history["RRULE"]["UNTIL"][0]
    assert until.utcoffset() == datetime.timedelta(0)
    assert until >= datetime.datetime(2026, 10, 18, 23, 59, tzinfo=MSK) - datetime.timedelta(minutes=1)


def test_teacher_feed_holds_the_teachers_lessons_of_every_group(svc):
    cal = calendar_of(svc, "/api/ical/teacher/1.ics")
    found = sorted((str(e["SUMMARY"]), len(occurrences(e))) for e in events(cal))
    assert found == [("Математика, ИС-21", 2), ("Математика, ИС-21", 3), ("Математика, ИС-22", 3)]
    assert events(calendar_of(svc, "/api/ical/teacher/3.ics")) == []


def uids(svc, path):
    return {(str(e["SUMMARY"]), e.decoded("DTSTART").isoformat()): str(e["UID"]) for e in events(calendar_of(svc, path))}


def test_uids_survive_fetches_and_a_new_version_of_the_same_term(svc, college):
    first = uids(svc, "/api/ical/group/1.ics")
    assert uids(svc, "/api/ical/group/1.ics") == first
    # Teacher and group feeds name the same lesson alike.
    teacher = uids(svc, "/api/ical/teacher/1.ics")
    assert teacher[("Математика, ИС-21", "2026-09-07T08:30:00+03:00")] == first[("Математика", "2026-09-07T08:30:00+03:00")]

    # The Wednesday maths lesson moves to Thursday's second pair in a new version.
    publish(college, weeks(math_wednesday=(4, 2)))
    moved = uids(svc, "/api/ical/group/1.ics")
    assert ("Математика", "2026-09-10T10:10:00+03:00") in moved
    assert moved[("Математика", "2026-09-10T10:10:00+03:00")] == first[("Математика", "2026-09-09T08:30:00+03:00")]
    assert sorted(moved.values()) == sorted(first.values())

    # Another term: no UID of the old term comes back.
    publish(college, weeks(), term="2027-02-08", holidays=())
    later = uids(svc, "/api/ical/group/1.ics")
    assert len(later) == len(first)
    assert not set(later.values()) & set(first.values())
    publish(college, weeks())  # back to the autumn term for the tests below


@pytest.mark.parametrize("path", ["/api/ical/group/99.ics", "/api/ical/teacher/99.ics", "/api/ical/group/x.ics",
                                  "/api/ical/group/1", "/api/ical/room/1.ics", "/view/group/99", "/view/teacher/0",
                                  "/view/teacher/abc", "/view/room/1", "/view/"])
def test_unknown_ids_and_paths_are_404(svc, path):
    assert svc.get(path).status_code == 404


def test_view_pages_show_this_week_and_next_without_the_back_office(svc):
    # 14 September: the term's second week, even; the next one odd.
    page = svc.get("/view/group/1?date=2026-09-14")
    assert page.status_code == 200
    assert page.headers["Content-Type"].startswith("text/html")
    html = page.text
    assert "<nav" not in html and "nav.js" not in html
    assert html.index("чётная неделя") < html.index("нечётная неделя")
    # The even Tuesday, 15 September, is a holiday: its lesson is not shown.
    assert "Выходной день" in html and HISTORY not in html
    assert "14 сентября" in html and "26 сентября" in html and "28 сентября" not in html
    later = svc.get("/view/group/1?date=2026-10-01").text
    assert HISTORY in later and "Выходной день" not in later
    assert "10:10–11:40" in later and "Информатика" in later and "подгруппа A" in later

    teacher = svc.get("/view/teacher/1?date=2026-09-07").text
    assert "ИС-22" in teacher and "Петров" in teacher
    # Before the term: its first two weeks.
    early = svc.get("/view/group/1?date=2026-08-20").text
    assert "7 сентября" in early and "нечётная неделя" in early


def test_the_access_rule_all_guards_views_and_feeds(college):
    workdir = make_workdir()
    with open(os.path.join(workdir, "tokens.json"), "w") as f:
        json.dump([{"Name": "office", "Token": SECRET}], f)
    for rule, needs in (("writes", False), ("all", True)):
        s = Service(dsn=college.dsn, workdir=workdir, env={"TIMETABLE_AUTH": rule, "TIMETABLE_TIMEZONE": ZONE})
        try:
            for path in ("/view/group/1", "/api/ical/group/1.ics"):
                assert s.get(path).status_code == (401 if needs else 200), (rule, path)
                granted = s.get(path, headers={"Authorization": "Bearer " + SECRET})
                assert granted.status_code == 200, (rule, path)
        finally:
            s.stop()


def test_a_zone_that_does_not_exist_stops_the_start(college):
    s = Service(dsn=college.dsn, env={"TIMETABLE_TIMEZONE": "Europe/Atlantis"}, wait=False)
    try:
        assert s.proc.wait(timeout=20) == 2
        assert "TIMETABLE_TIMEZONE" in s.stderr()
    finally:
        s.stop()
