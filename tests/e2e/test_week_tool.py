"""The offline week tool, and the workbook it writes with --debug, read back."""
import json
import os
import re
import shutil
import subprocess
import tempfile

import openpyxl
import pytest

from harness import SERVER, SOURCE

TOOL = os.environ.get("TIMETABLE_WEEK") or os.path.join(os.path.dirname(SERVER), "timetable-week")
DAYS = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"]
DEBUG_LINE = re.compile(r".+ .+ : (not splited THEORETICAL|not splited PRACTICAL|splited \(A -> B\)|splited \(B -> A\));")


@pytest.fixture
def workdir():
    """A working directory with the demo college's input files and output/."""
    directory = tempfile.mkdtemp(prefix="tt-week-")
    shutil.copytree(os.path.join(SOURCE, "input"), os.path.join(directory, "input"))
    os.makedirs(os.path.join(directory, "output"))
    yield directory
    shutil.rmtree(directory, ignore_errors=True)


def run(workdir, *args):
    return subprocess.run([TOOL, *args], cwd=workdir, capture_output=True, timeout=60)


def week_of(result):
    assert result.returncode == 0, result.stderr
    last = result.stdout.decode("utf-8").splitlines()[-1]
    return json.loads(last)


def test_same_seed_same_week(workdir):
    first = run(workdir, "--seed", "42")
    assert first.stdout == run(workdir, "--seed", "42").stdout
    assert first.stdout.endswith(b"]\n") and first.stdout.count(b"\n") == 1
    assert week_of(first) != week_of(run(workdir, "--seed", "43"))


def test_week_of_the_demo_college(workdir):
    week = week_of(run(workdir, "--seed", "1"))
    assert len(week) == 7
    names = [record["Group"] for record in week[1]]
    assert names == sorted(names, key=lambda n: n.encode())
    for day, records in enumerate(week):
        assert [record["Day"] for record in records] == [day] * len(records)
        for record in records:
            lessons = [row for row in record["Table"] if row["Subject"] != ["", ""]]
            if day == 0:
                assert lessons == [], record
    # Every group gets lessons on the first weekdays.
    for day in (1, 2):
        for record in week[day]:
            assert any(row["Subject"] != ["", ""] for row in record["Table"]), (day, record["Group"])


@pytest.mark.parametrize("start,first_index", [("0", 0), ("sunday", 0), ("SATURDAY", 6), ("3", 3), ("Monday", 1)])
def test_start_day_by_number_or_name(workdir, start, first_index):
    week = week_of(run(workdir, "--seed", "5", "--start", start))
    assert week == week_of(run(workdir, "--seed", "5", "--start", DAYS[first_index].lower()))
    from_monday = week_of(run(workdir, "--seed", "5"))
    assert (week == from_monday) == (first_index == 1)


def test_out_file_is_replaced_whole_with_mode_0640(workdir):
    path = os.path.join(workdir, "week.json")
    with open(path, "w") as f:
        f.write("old")
    result = run(workdir, "--seed", "1", "--out", "week.json")
    assert result.returncode == 0 and result.stdout == b""
    with open(path, "rb") as f:
        assert f.read() == run(workdir, "--seed", "1").stdout
    assert os.stat(path).st_mode & 0o777 == 0o640
    assert sorted(os.listdir(workdir)) == ["input", "output", "week.json"]


@pytest.mark.parametrize("args,named", [
    (["--groups", "none.json"], "none.json"),
    (["--teachers", "input/none.json"], "input/none.json"),
    (["--groups", "negative.json"], "negative.json"),
    (["--groups", "input"], "input"),
    (["--mode", "complete", "--teachers", "bad.json"], "bad.json"),
])
def test_missing_or_invalid_input_leaves_the_output_alone(workdir, args, named):
    with open(os.path.join(workdir, "negative.json"), "w") as f:
        f.write('[{"name": "G", "quantity": -1}]')
    with open(os.path.join(workdir, "bad.json"), "w") as f:
        f.write('{"name": "T"}')
    with open(os.path.join(workdir, "week.json"), "w") as f:
        f.write("old")
    result = run(workdir, *args, "--out", "week.json")
    assert result.returncode == 1 and result.stdout == b""
    assert result.stderr.decode().startswith("timetable-week: " + named + ": ")
    with open(os.path.join(workdir, "week.json")) as f:
        assert f.read() == "old"


@pytest.mark.parametrize("args,named", [
    (["--out", "/dev/full"], "/dev/full"),
    (["--out", "missing/week.json"], "missing/week.json"),
    (["--report-out", "/dev/full"], "/dev/full"),
    (["--workbook", "missing/week.xlsx"], "missing/week.xlsx"),
])
def test_output_that_cannot_be_written_fails(workdir, args, named):
    result = run(workdir, "--seed", "1", *args)
    assert result.returncode == 1
    assert result.stderr.decode().startswith("timetable-week: " + named + ": ")


def test_complete_mode_places_every_placeable_unit_of_the_demo_college(workdir):
    result = run(workdir, "--seed", "3", "--mode", "complete", "--report")
    assert result.returncode == 0, result.stderr
    week_line, report_line = result.stdout.decode("utf-8").splitlines()
    week, report = json.loads(week_line), json.loads(report_line)
    assert len(week) == 7 and all(len(day) == len(week[1]) for day in week)
    assert report["Violations"]["Total"] == 0
    assert report["Unplaceable"] == 0 and report["Placed"] == report["Required"] > 0
    assert report["Reasons"] == []
    assert run(workdir, "--seed", "3", "--mode", "complete", "--report").stdout == result.stdout

    described = json.loads(run(workdir, "--seed", "3", "--report").stdout.decode().splitlines()[-1])
    assert described["Required"] == report["Required"]
    for reason in described["Reasons"]:
        assert reason["Units"] > 0 and reason["Reason"]


def test_report_file_and_week_workbook(workdir):
    result = run(workdir, "--seed", "4", "--mode", "complete", "--report-out", "report.json",
                 "--workbook", "week.xlsx")
    assert result.returncode == 0, result.stderr
    week = json.loads(result.stdout)
    with open(os.path.join(workdir, "report.json")) as f:
        report = json.load(f)
    assert report["Placed"] == report["Required"]
    book = openpyxl.load_workbook(os.path.join(workdir, "week.xlsx"))
    assert book.sheetnames == ["Monday-1", "Tuesday-2", "Wednesday-3", "Thursday-4", "Friday-5", "Saturday-6", "Отчёт"]
    monday = book["Monday-1"]
    first = week[1][0]
    assert monday["B1"].value == "Группа " + first["Group"]
    for s, row in enumerate(first["Table"]):
        assert (monday.cell(3 + s, 2).value or "") == cell_texts(row["Subject"], True)
    assert book["Отчёт"]["B2"].value == str(report["Required"])


@pytest.mark.parametrize("args", [
    ["--bogus"], ["--start", "Funday"], ["--start", "7"], ["--start", "-1"], ["--seed", "x"],
    ["--seed", "-1"], ["--seed"], ["--groups"], ["--out", ""], ["extra"],
    ["--mode", "greedy"], ["--mode"], ["--budget", "0"], ["--budget", "x"], ["--report-out", ""],
])
def test_bad_arguments(workdir, args):
    result = run(workdir, *args)
    assert result.returncode == 2
    assert result.stdout == b""
    assert result.stderr.decode().startswith("usage: timetable-week ")


def cell_texts(pair, subject):
    """The texts a day sheet shows for one pair of a table row."""
    a, b = pair
    if a == b:
        return a
    text = (a + " (A)" if subject and a else a)
    if b:
        text += "\n" + b + (" (B)" if subject else "")
    return text


def test_debug_lines_and_workbook(workdir):
    result = run(workdir, "--seed", "9", "--debug")
    assert result.returncode == 0
    lines = result.stdout.decode("utf-8").splitlines()
    week = json.loads(lines[-1])
    assert lines[:-1] and all(DEBUG_LINE.fullmatch(line) for line in lines[:-1])

    book = openpyxl.load_workbook(os.path.join(workdir, "output", "template.xlsx"))
    assert book.sheetnames == ["Init", "Monday-1", "Tuesday-2", "Wednesday-3", "Thursday-4",
                               "Friday-5", "Saturday-6", "Sunday-7"]
    assert book["Init"].max_row == 1 and book["Init"]["A1"].value is None
    assert not os.path.exists(os.path.join(workdir, "output", "template.xlsx.tmp"))

    for number in range(1, 8):
        sheet = book[f"{DAYS[number % 7]}-{number}"]
        records = week[number % 7]
        blocks = max(1, -(-len(records) // 3))
        for r in range(blocks):
            assert sheet.cell(13 * r + 1, 1).value == "Пара"
            assert [sheet.cell(13 * r + 2 + i, 1).value for i in range(12)] == [str(i) for i in range(12)]
        assert sorted(sheet.row_dimensions) == list(range(1, 13 * blocks + 1))
        assert all(sheet.row_dimensions[row].height == 30 for row in range(1, 13 * blocks + 1))
        widths = {letter: sheet.column_dimensions[letter].width for letter in "BCDEFGHIJ"}
        used = {3 * (k % 3) + 2 for k in range(len(records))}  # the subject columns in use
        for col, letter in enumerate("BCDEFGHIJ", start=2):
            cabinet = (col - 1) % 3 == 0 and col - 2 in used
            assert widths[letter] == pytest.approx(10.71 if cabinet else 30.71, abs=0.01), (number, letter)

        merges = sorted(str(m) for m in sheet.merged_cells.ranges)
        expected_merges = []
        for k, record in enumerate(records):
            top, col = 13 * (k // 3) + 1, 3 * (k % 3) + 2
            expected_merges.append(f"{openpyxl.utils.get_column_letter(col)}{top}:"
                                   f"{openpyxl.utils.get_column_letter(col + 2)}{top}")
            assert sheet.cell(top, col).value == "Группа " + record["Group"]
            assert [sheet.cell(top + 1, col + i).value for i in range(3)] == ["Предмет", "Преподаватель", "Кабинет"]
            for s, row in enumerate(record["Table"]):
                shown = [sheet.cell(top + 2 + s, col + i).value or "" for i in range(3)]
                assert shown == [cell_texts(row["Subject"], True), cell_texts(row["Teacher"], False),
                                 cell_texts(row["Cabinet"], False)], (number, record["Group"], s)
        assert merges == sorted(expected_merges)


def test_debug_without_output_folder(workdir):
    os.rmdir(os.path.join(workdir, "output"))
    result = run(workdir, "--seed", "9", "--debug")
    assert result.returncode == 0
    assert json.loads(result.stdout.decode().splitlines()[-1])[1]
    assert not os.path.exists(os.path.join(workdir, "output"))
