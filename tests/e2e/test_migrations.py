"""Numbered schema migrations: a database made before them (the schema the scripts
created until then, kept in data/schema-before-migrations.sql) with rows in it is
brought up to date by the project's migrate step with its rows kept; a second run
changes nothing; a failing migration is not recorded and holds back the later
ones; the service's account may read the record of migrations but never write it,
and may write the availability table; the service refuses a database older than
it needs."""
import os
import shutil
import subprocess
import tempfile
import uuid

import pymysql
import pytest

from harness import SOURCE, Database, Service

OLD_SCHEMA = os.path.join(os.path.dirname(__file__), "data", "schema-before-migrations.sql")
MIGRATE = os.path.join(SOURCE, "scripts", "migrate")
MIGRATIONS = os.path.join(SOURCE, "db", "migrations")
APPLIED = sorted((int(name[:3]), name) for name in os.listdir(MIGRATIONS) if name.endswith(".sql"))
NEWEST = APPLIED[-1][0]

ROWS = [
    "INSERT INTO `teacher` (`id`, `name`, `id_classroom`, `surname`, `patronymic`) VALUES "
    "(1, 'Иванова', 1, 'Мария', 'Петровна'), (2, 'Петров', 0, 'Сергей', 'Алексеевич')",
    "INSERT INTO `group` (`id`, `id_specialty`, `year`, `id_teacher`, `groupnumber`, `studentsquantity`) "
    "VALUES (1, 1, 2025, 2, 'ИС-11', 25)",
    "INSERT INTO `subjectofgroup` (`id_subject`, `id_group`, `id_teacher`, `id_semester`, `id_attestation`, "
    "`hoursquantity`) VALUES (4, 1, 1, 1, 1, 54)",
    "INSERT INTO `schedule` (`id`, `is_short`, `id_group`, `is_even_week`, `weekday`) VALUES "
    "(1, FALSE, 1, TRUE, 'monday')",
]
KEPT = ["teacher", "group", "subjectofgroup", "schedule"]


def old_database(mariadb):
    """A database as the scripts made it before migrations were numbered: today's
    tables, the service's account with SELECT, INSERT, UPDATE on all of it, and rows."""
    name = "t_" + uuid.uuid4().hex[:12]
    with mariadb.connect() as conn, conn.cursor() as cur:
        cur.execute(f"CREATE DATABASE `{name}` CHARACTER SET utf8mb4")
        cur.execute(f"GRANT SELECT, INSERT, UPDATE ON `{name}`.* TO 'timetable'@'127.0.0.1'")
    with open(OLD_SCHEMA, "rb") as f:
        subprocess.run(["mariadb", "--no-defaults", "-S", os.path.join(mariadb.dir, "mysqld.sock"), "-uroot", name],
                       stdin=f, check=True)
    database = Database(mariadb, name)
    for sql in ROWS:
        database.query(sql)
    return database


@pytest.fixture
def old(mariadb):
    database = old_database(mariadb)
    yield database
    database.drop()


def contents(database):
    return {table: database.query(f"SELECT * FROM `{table}` ORDER BY id") for table in KEPT}


def service_account(database):
    with open(os.path.join(database.server.dir, "password")) as f:
        password = f.read().strip()
    return pymysql.connect(host="127.0.0.1", port=database.server.port, user="timetable", password=password,
                           database=database.name, autocommit=True)


def test_an_old_database_is_brought_up_to_date_with_its_rows_kept(mariadb, old):
    before = contents(old)
    printed = mariadb.migrate(old.name)
    assert printed.splitlines() == [f"applied {name} to {old.name}" for _, name in APPLIED]
    assert contents(old) == before
    recorded = old.query("SELECT id, name, applied FROM schemamigration ORDER BY id")
    assert [(r["id"], r["name"]) for r in recorded] == APPLIED
    columns = old.query("SELECT column_name AS c FROM information_schema.columns WHERE table_schema = %s"
                        " AND table_name = 'teacheravailability' ORDER BY ordinal_position", (old.name,))
    assert [c["c"] for c in columns] == ["id", "id_teacher", "unavailable"]

    # A second run: nothing applied, nothing recorded again.
    assert mariadb.migrate(old.name) == ""
    assert old.query("SELECT id, name, applied FROM schemamigration ORDER BY id") == recorded
    assert contents(old) == before


def test_the_service_account_writes_availability_but_only_reads_the_record_of_migrations(mariadb, old):
    mariadb.migrate(old.name)
    with service_account(old) as conn, conn.cursor() as cur:
        cur.execute("SELECT MAX(id) FROM schemamigration")
        assert cur.fetchone() == (NEWEST,)
        cur.execute("INSERT INTO teacheravailability (id_teacher, unavailable) VALUES (1, %s)",
                    ('{"Unavailable":[{"Week":"both","Day":2,"Pairs":[]}]}',))
        cur.execute("UPDATE teacheravailability SET unavailable = '{\"Unavailable\":[]}' WHERE id_teacher = 1")
        cur.execute("UPDATE teacher SET name = 'Иванова-Петрова' WHERE id = 1")
        cur.execute("DELETE FROM scheduleofgroup WHERE id = 0")  # publishing replaces stored days
        cur.execute("DELETE FROM schedule WHERE id = 0")
        refused = [
            "INSERT INTO schemamigration (id, name) VALUES (99, 'mine')",
            "UPDATE schemamigration SET name = 'mine'",
            "DELETE FROM schemamigration",
            "DELETE FROM teacheravailability",
            "CREATE TABLE mine (id INT)",
        ]
        for sql in refused:
            with pytest.raises(pymysql.MySQLError) as failure:
                cur.execute(sql)
            assert failure.value.args[0] == 1142, (sql, failure.value.args)
    assert [(r["id"], r["name"]) for r in old.query("SELECT id, name FROM schemamigration ORDER BY id")] == APPLIED


def test_a_failing_migration_is_not_recorded_and_holds_back_the_later_ones(mariadb, old):
    folder = tempfile.mkdtemp(prefix="tt-migrations-")
    try:
        shutil.copy(os.path.join(MIGRATIONS, "001_reference_tables.sql"), folder)
        broken = os.path.join(folder, "002_broken.sql")
        with open(broken, "w") as f:
            f.write("CREATE TABLE `second` (`id` BIGINT PRIMARY KEY);\nCREATE TABLE `half` (\n")
        with open(os.path.join(folder, "003_third.sql"), "w") as f:
            f.write("CREATE TABLE IF NOT EXISTS `third` (`id` BIGINT PRIMARY KEY);\n")

        def migrate():
            return subprocess.run([MIGRATE, "--socket", os.path.join(mariadb.dir, "mysqld.sock"), "--user", "root",
                                   "--database", old.name, "--dir", folder], capture_output=True, text=True)

        def recorded():
            return [r["id"] for r in old.query("SELECT id FROM schemamigration ORDER BY id")]

        def tables():
            return {r["t"] for r in old.query("SELECT table_name AS t FROM information_schema.tables"
                                              " WHERE table_schema = %s", (old.name,))}

        done = migrate()
        assert done.returncode == 1 and "002_broken.sql" in done.stderr, done.stderr
        assert recorded() == [1] and "third" not in tables()

        # Fixed (the statement that ran is written to run again), the run goes on from there.
        with open(broken, "w") as f:
            f.write("CREATE TABLE IF NOT EXISTS `second` (`id` BIGINT PRIMARY KEY);\n")
        done = migrate()
        assert done.returncode == 0, done.stderr
        assert done.stdout.splitlines() == [f"applied 002_broken.sql to {old.name}", f"applied 003_third.sql to {old.name}"]
        assert recorded() == [1, 2, 3] and {"second", "third"} <= tables()

        # Files that break the naming rule stop the run before anything is applied.
        for name, text in [("003_other.sql", "same number"), ("4_short.sql", "not NNN_name.sql")]:
            path = os.path.join(folder, name)
            with open(path, "w") as f:
                f.write("CREATE TABLE `never` (`id` INT);\n")
            done = migrate()
            assert done.returncode == 1 and name in done.stderr, (text, done.stderr)
            assert "never" not in tables(), text
            os.remove(path)
        # A recorded number whose file now has another name: two migrations share the number.
        os.rename(os.path.join(folder, "003_third.sql"), os.path.join(folder, "003_renamed.sql"))
        done = migrate()
        assert done.returncode == 1 and "003_renamed.sql" in done.stderr and "003_third.sql" in done.stderr
    finally:
        shutil.rmtree(folder, ignore_errors=True)


@pytest.mark.parametrize("case,applied", [("made before migrations", 0), ("missing the newest migration", 1)])
def test_the_service_refuses_a_database_older_than_it_needs(mariadb, old, case, applied):
    if applied:
        mariadb.migrate(old.name)
        old.query("DELETE FROM schemamigration WHERE id > %s", (applied,))
    svc = Service(dsn=old.dsn, wait=False)
    try:
        assert svc.proc.wait(timeout=30) == 2, case
        assert svc.stderr() == (f"database schema {applied} is older than this service needs ({NEWEST}): "
                                "run scripts/db start to upgrade it\n"), case
    finally:
        svc.stop()


def test_the_service_serves_an_up_to_date_database(mariadb, old):
    mariadb.migrate(old.name)
    svc = Service(dsn=old.dsn)
    try:
        names = [t["Name"] for t in svc.get("/api/teacher/").json()]
        assert names == ["Иванова", "Петров"]
    finally:
        svc.stop()
