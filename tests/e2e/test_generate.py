"""GET /api/schedule/generate: a week generated from the input files."""
import json
import os
import shutil

import pytest

from harness import Service, make_workdir

GROUPS = [
    {"name": "Б-2", "quantity": 20, "subjects": [
        {"name": "Физика", "teacher": "Иванова М.П.", "is_computer": False,
         "lessons": {"theory": 4, "practice": 4, "week": 4}},
        {"name": "Информатика", "teacher": "Петров С.А.", "is_computer": True,
         "lessons": {"theory": 0, "practice": 6, "week": 6}},
        {"name": "Zero", "teacher": "Петров С.А.", "is_computer": False,
         "lessons": {"theory": 5, "practice": 5, "week": 0}},
    ]},
    {"name": "A&B", "quantity": 10, "subjects": [
        {"name": "Физика", "teacher": "Иванова М.П.", "is_computer": False,
         "lessons": {"theory": 6, "practice": 0, "week": 6}},
    ]},
]
TEACHERS = [
    {"name": "Иванова М.П.", "cabinets": [{"name": "101", "is_computer": False}]},
    {"name": "Петров С.А.", "cabinets": [{"name": "203", "is_computer": True}]},
]


def workdir_with(groups, teachers):
    workdir = make_workdir()
    input_dir = os.path.join(workdir, "input")
    shutil.rmtree(input_dir, ignore_errors=True)
    os.makedirs(input_dir)
    for name, content in (("groups.json", groups), ("teachers.json", teachers)):
        if content is not None:
            with open(os.path.join(input_dir, name), "w", encoding="utf-8") as f:
                json.dump(content, f, ensure_ascii=False)
    return workdir


@pytest.fixture(scope="module")
def service():
    svc = Service(workdir=workdir_with(GROUPS, TEACHERS))
    yield svc
    svc.stop()
    shutil.rmtree(svc.workdir, ignore_errors=True)


def test_week_reply(service):
    reply = service.get("/api/schedule/generate")
    assert reply.status_code == 200
    assert reply.headers["Content-Type"] == "text/plain; charset=utf-8"
    assert reply.content.endswith(b"]\n") and reply.content.count(b"\n") == 1
    assert "Физика".encode() in reply.content and b"\\u04" not in reply.content
    assert b'"A\\u0026B"' in reply.content

    week = json.loads(reply.content)
    assert len(week) == 7
    for index, day in enumerate([1, 2, 3, 4, 5, 6, 0]):
        records = week[index]
        assert [r["Group"] for r in records] == ["A&B", "Б-2"]
        for record in records:
            assert list(record) == ["Day", "Group", "Table"]
            assert record["Day"] == day
            assert len(record["Table"]) == 11
            for row in record["Table"]:
                assert list(row) == ["Subject", "Teacher", "Cabinet"]
    sunday = week[6]
    assert all(row == {"Subject": ["", ""], "Teacher": ["", ""], "Cabinet": ["", ""]}
               for record in sunday for row in record["Table"])

    subjects = {name for day in week for record in day for row in record["Table"] for name in row["Subject"]}
    assert "Zero" not in subjects  # a week count of 0 gives no lessons until the Sunday refill
    assert {"Физика", "Информатика"} <= subjects
    monday = {r["Group"]: r for r in week[0]}
    assert monday["Б-2"]["Table"][0]["Cabinet"][0] in ("101", "203")


def test_every_request_starts_from_the_files(service):
    for _ in range(2):
        week = json.loads(service.get("/api/schedule/generate").content)
        theory = sum(1 for day in week for record in day if record["Group"] == "A&B"
                     for row in record["Table"] if row["Subject"] == ["Физика", "Физика"])
        assert theory == 6


def test_other_methods_get_an_empty_reply(service):
    reply = service.request("POST", "/api/schedule/generate", data="x")
    assert reply.status_code == 200 and reply.content == b""
    raw = service.raw(b"get /api/schedule/generate HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n")
    head, _, body = raw.partition(b"\r\n\r\n")
    assert head.startswith(b"HTTP/1.1 200") and body == b""
    log = service.log("Requests_API.log")
    assert log.count("/api/schedule/generate") >= 2


@pytest.mark.parametrize("groups,teachers,check", [
    (None, None, "nulls"),
    ("broken", TEACHERS, "nulls"),
    (GROUPS, None, "empty tables"),
])
def test_missing_or_invalid_input(start_service, groups, teachers, check):
    workdir = workdir_with(groups if groups != "broken" else None, teachers)
    if groups == "broken":
        with open(os.path.join(workdir, "input", "groups.json"), "w") as f:
            f.write('[{"name":"G","quantity":-1}]')
    svc = start_service(workdir=workdir)
    reply = svc.get("/api/schedule/generate")
    if check == "nulls":
        assert reply.content == b"[null,null,null,null,null,null,null]\n"
    else:
        week = json.loads(reply.content)
        assert all(row["Subject"] == ["", ""] for day in week for record in day for row in record["Table"])
        assert len(week[0]) == 2
