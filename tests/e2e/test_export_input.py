"""scripts/export-input writes the generator's input files from the database;
the committed input/ files are what it gives for the demo college."""
import json
import os
import shutil
import subprocess
import tempfile

from harness import SOURCE

SCRIPT = os.path.join(SOURCE, "scripts", "export-input")


def export(mariadb, database):
    out = tempfile.mkdtemp(prefix="tt-input-")
    subprocess.run(["/usr/bin/python3", SCRIPT, "--socket", os.path.join(mariadb.dir, "mysqld.sock"),
                    "--user", "root", "--database", database.name, "--out", out], check=True, timeout=60)
    files = {}
    for name in ("groups.json", "teachers.json"):
        with open(os.path.join(out, name), "rb") as f:
            files[name] = f.read()
    return files


def test_committed_files_match_the_demo_college(mariadb, demo_database):
    files = export(mariadb, demo_database)
    for name, content in files.items():
        with open(os.path.join(SOURCE, "input", name), "rb") as f:
            assert content == f.read(), name


def test_mapping(mariadb, database):
    database.query("INSERT INTO `classroom` (`id`, `placequantity`, `iscomputer`, `id_building`, `name`) "
                   "VALUES (1, 10, TRUE, 1, 'PC-1')")
    database.query("INSERT INTO `teacher` (`id`, `name`, `id_classroom`, `surname`, `patronymic`) VALUES "
                   "(1, 'Kkkk', 1, 'Llll', 'Mmmm'), (2, 'Жжжж', 99, 'Бббб', 'Вввв')")
    database.query("INSERT INTO `semester` (`id`, `weeksquantity`) VALUES (1, 16)")
    database.query("INSERT INTO `subject` (`id`, `name`, `shortname`, `id_professionalmodule`, `id_stype`) "
                   "VALUES (1, 'Theory', 'Th', 1, 0), (2, 'Practice', 'Pr', 1, 1)")
    database.query("INSERT INTO `group` (`id`, `id_specialty`, `year`, `id_teacher`, `groupnumber`, "
                   "`studentsquantity`) VALUES (1, 1, 2025, 1, 'G-1', 25)")
    database.query("INSERT INTO `subjectofgroup` (`id_subject`, `id_group`, `id_teacher`, `id_semester`, "
                   "`id_attestation`, `hoursquantity`) VALUES (1, 1, 2, 1, 1, 33), (2, 1, 1, 1, 1, 32), "
                   "(1, 1, 1, 1, 1, 48)")
    files = export(mariadb, database)
    assert json.loads(files["teachers.json"]) == [
        {"name": "Kkkk Ll.Mm.", "cabinets": [{"name": "PC-1", "is_computer": True}]},
        {"name": "Жжжж Б.В.", "cabinets": None},
    ]
    # Hours are academic hours, two to a pair: 33 hours over 16 weeks are 16 pairs, 2
    # every two weeks, 1 a week; 48 hours are 1.5 pairs a week, 1 in a single week.
    assert json.loads(files["groups.json"]) == [{"name": "G-1", "quantity": 25, "subjects": [
        {"name": "Th", "teacher": "Жжжж Б.В.", "is_computer": False,
         "lessons": {"theory": 16, "practice": 0, "week": 1}},
        {"name": "Pr", "teacher": "Kkkk Ll.Mm.", "is_computer": True,
         "lessons": {"theory": 0, "practice": 16, "week": 1}},
        {"name": "Th", "teacher": "Kkkk Ll.Mm.", "is_computer": True,
         "lessons": {"theory": 24, "practice": 0, "week": 1}},
    ]}]


def test_the_password_comes_from_the_environment_or_a_file_never_an_argument(mariadb, demo_database):
    expected = export(mariadb, demo_database)
    dsn = demo_database.dsn
    user, rest = dsn.split(":", 1)
    password, place = rest.split("@", 1)
    bare = f"{user}@{place}"  # the DSN without its password
    folder = tempfile.mkdtemp(prefix="tt-input-pw-")
    try:
        check_password_sources(dsn, bare, password, folder, expected)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def check_password_sources(dsn, bare, password, folder, expected):
    password_file = os.path.join(folder, "password")
    with open(password_file, "w") as f:
        f.write(password + "\n")
    base = {k: v for k, v in os.environ.items() if k not in ("TIMETABLE_DSN", "TIMETABLE_DB_PASSWORD")}
    cases = [  # name, arguments, environment, exported
        ("dsn in the environment", [], {"TIMETABLE_DSN": dsn}, True),
        ("password in the environment", ["--dsn", bare], {"TIMETABLE_DB_PASSWORD": password}, True),
        ("password in a file", ["--dsn", bare, "--password-file", password_file], {}, True),
        ("password as an argument", ["--dsn", dsn], {}, False),
        ("no database named", [], {}, False),
    ]
    for name, args, env, exported in cases:
        out = os.path.join(folder, name.replace(" ", "-"))
        done = subprocess.run(["/usr/bin/python3", SCRIPT, *args, "--out", out], env=dict(base, **env),
                              capture_output=True, text=True, timeout=60)
        assert password not in done.stdout + done.stderr, name
        if not exported:
            assert done.returncode != 0 and not os.path.exists(out), name
            continue
        assert done.returncode == 0, (name, done.stderr)
        for file, content in expected.items():
            with open(os.path.join(out, file), "rb") as f:
                assert f.read() == content, (name, file)
