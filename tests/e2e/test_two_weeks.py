"""The two-week cycle from the database, teachers' availability over HTTP and in
the generated weeks, and the generation pool's refusal when it is full."""
import json
import math
import threading

import pytest

from harness import Service


@pytest.fixture(scope="module")
def svc(demo_database):
    service = Service(dsn=demo_database.dsn)
    yield service
    service.stop()


def two_weeks(svc, query="mode=complete&seed=7"):
    reply = svc.get("/api/schedule/week?" + query, timeout=300)
    assert reply.status_code == 200, reply.text
    return reply.json()


def slots(week, group=None):
    """(day, pair, group, subject, teacher) of every lesson a week holds, a half's lesson once per half."""
    for day_list in week:
        for day in day_list or []:
            if group and day["Group"] != group:
                continue
            for pair, slot in enumerate(day["Table"], start=1):
                seen = set()
                for subject, teacher in zip(slot["Subject"], slot["Teacher"]):
                    if subject and (subject, teacher) not in seen:
                        seen.add((subject, teacher))
                        yield day["Day"], pair, day["Group"], subject, teacher


def test_the_complete_mode_from_the_database_plans_an_odd_and_an_even_week(svc):
    doc = two_weeks(svc)
    assert len(doc["Weeks"]) == 2 and doc["Week"] == doc["Weeks"][0]
    assert doc["Cut"] is False
    assert doc["Weeks"][0] != doc["Weeks"][1]
    # 54 hours over 18 weeks: 3 pairs every two weeks, split 2 + 1 either way.
    counts = [sum(1 for *_, subject, _ in slots(week, "ИС-21") if subject == "Дискр. мат.") for week in doc["Weeks"]]
    assert sum(counts) == round(54 / 18) and sorted(counts) == [1, 2]
    hours = doc["Report"]["Hours"]
    assert hours["Plan"] > 0 and hours["Difference"] == 0
    assert all(line["Delivered"] == line["Plan"] for line in hours["List"])


@pytest.mark.parametrize("query,weeks", [
    ("mode=complete&seed=7", 2),
    ("mode=complete&seed=7&weeks=1", 1),
    ("mode=complete&seed=7&source=files", 1),
    ("mode=described&seed=7", 1),
])
def test_the_weeks_default_and_the_weeks_parameter(svc, query, weeks):
    doc = two_weeks(svc, query)
    assert len(doc.get("Weeks", [doc["Week"]])) == weeks


def put(svc, teacher, body, **kwargs):
    return svc.request("PUT", f"/api/teacher/{teacher}/availability",
                       data=body if isinstance(body, str) else json.dumps(body), **kwargs)


@pytest.mark.parametrize("sent,stored", [
    # a whole day in both weeks
    ([{"Week": "both", "Day": 1, "Pairs": []}], [{"Week": "both", "Day": 1, "Pairs": []}]),
    # some pairs of one parity, given out of order and twice
    ([{"Week": "odd", "Day": 3, "Pairs": [4, 2, 4]}], [{"Week": "odd", "Day": 3, "Pairs": [2, 4]}]),
    # the same pairs in both weeks become one "both" entry
    ([{"Week": "odd", "Day": 5, "Pairs": [1]}, {"Week": "even", "Day": 5, "Pairs": [1]}],
     [{"Week": "both", "Day": 5, "Pairs": [1]}]),
    # every pair listed is the whole day
    ([{"Week": "even", "Day": 6, "Pairs": list(range(1, 12))}], [{"Week": "even", "Day": 6, "Pairs": []}]),
    ([], []),
])
def test_availability_is_replaced_whole_and_read_back(svc, sent, stored):
    reply = put(svc, 2, {"Unavailable": sent})
    assert reply.status_code == 200, reply.text
    assert reply.json() == {"Unavailable": stored}
    assert svc.get("/api/teacher/2/availability").json() == {"Unavailable": stored}


@pytest.mark.parametrize("body,named", [
    ({"Unavailable": [{"Week": "odd", "Day": 7, "Pairs": []}]}, "Day"),
    ({"Unavailable": [{"Week": "odd", "Day": 0, "Pairs": []}]}, "Day"),
    ({"Unavailable": [{"Week": "odd", "Day": 1, "Pairs": [12]}]}, "Pair"),
    ({"Unavailable": [{"Week": "odd", "Day": 1, "Pairs": [0]}]}, "Pair"),
    ({"Unavailable": [{"Week": "third", "Day": 1, "Pairs": []}]}, "Week"),
    ("{not json", None),
])
def test_a_value_out_of_range_is_refused_by_name(svc, body, named):
    before = svc.get("/api/teacher/2/availability").json()
    reply = put(svc, 2, body)
    assert reply.status_code == 400
    if named:
        assert named in reply.json()["Error"]
    assert svc.get("/api/teacher/2/availability").json() == before


@pytest.mark.parametrize("teacher", ["9999", "abc", "-1"])
def test_an_unknown_teacher_is_404(svc, teacher):
    for reply in (svc.get(f"/api/teacher/{teacher}/availability"), put(svc, teacher, {"Unavailable": []})):
        assert reply.status_code == 404 and "Error" in reply.json()


def test_the_weeks_keep_teachers_away_when_they_cannot_teach(svc, demo_database):
    # The demo's part-time teachers: Орлов on Tuesdays only, Белова in odd weeks only.
    put(svc, 1, {"Unavailable": [{"Week": "both", "Day": 1, "Pairs": []},
                                 {"Week": "odd", "Day": 2, "Pairs": [1, 2, 3]}]})
    name = demo_database.query("SELECT name FROM teacher WHERE id = 1")[0]["name"]
    doc = two_weeks(svc, "mode=complete&seed=11")
    odd, even = doc["Weeks"]
    for parity, week in enumerate(doc["Weeks"]):
        for day, pair, _, _, teacher in slots(week):
            if teacher.startswith("Орлов "):
                assert day == 2
            if teacher.startswith("Белова "):
                assert parity == 0
            if teacher.startswith(name + " "):
                assert day != 1 and not (parity == 0 and day == 2 and pair <= 3)
    assert any(t.startswith("Белова ") for *_, t in slots(odd))


def test_availability_writes_need_a_token_under_the_write_rule(start_service, demo_database, tmp_path):
    svc = start_service(dsn=demo_database.dsn, env={"TIMETABLE_AUTH": "writes"})
    assert put(svc, 2, {"Unavailable": []}).status_code == 401
    assert svc.get("/api/teacher/2/availability").status_code == 200


def test_a_full_generation_pool_answers_503_at_once(svc):
    replies = []

    def ask(seed):
        replies.append(svc.get(f"/api/schedule/week?mode=complete&seed={1000 + seed}", timeout=300))
    crowd = [threading.Thread(target=ask, args=(i,)) for i in range(24)]
    for t in crowd:
        t.start()
    for t in crowd:
        t.join()
    statuses = sorted(r.status_code for r in replies)
    assert set(statuses) <= {200, 503}
    assert 200 in statuses and 503 in statuses
    busy = next(r for r in replies if r.status_code == 503)
    assert busy.headers["Retry-After"] and "Error" in busy.json()
    weeks = [r.json() for r in replies if r.status_code == 200]
    assert all(len(w["Weeks"]) == 2 for w in weeks)
