"""Backup while the service's account keeps writing, and restore into a new
database: every write acknowledged before the backup began is there, no
transaction is there in part, and the service starts on the restored data."""
import os
import re
import subprocess
import tempfile
import threading
import time

import pymysql
import pytest

from harness import SOURCE, Service, free_port

SCRIPTS = os.path.join(SOURCE, "scripts")


def run(*args, env=None, check=True):
    return subprocess.run([os.path.join(SCRIPTS, args[0]), *args[1:]], capture_output=True, text=True,
                          env={**os.environ, **(env or {})}, check=check)


def service_connection(dsn):
    m = re.match(r"([^:]+):([^@]+)@tcp\(([^:]+):(\d+)\)/(\w+)", dsn)
    user, password, host, port, name = m.groups()
    return pymysql.connect(host=host, port=int(port), user=user, password=password, database=name,
                           charset="utf8mb4", autocommit=False)


@pytest.fixture
def folders():
    made = []

    def make():
        d = tempfile.mkdtemp(prefix="tt-backup-")
        made.append(d)
        return d
    yield make
    for d in made:
        run("db", "stop", d, check=False)
        subprocess.run(["rm", "-rf", d], check=False)


class Writer(threading.Thread):
    """Writes pairs of rows (a classroom and a teacher of the same name) in one
    transaction each, and notes when each pair was acknowledged."""

    def __init__(self, dsn):
        super().__init__(daemon=True)
        self.conn = service_connection(dsn)
        self.acked = []  # (name, time acknowledged)
        self.stop = threading.Event()

    def run(self):
        i = 0
        with self.conn.cursor() as cur:
            while not self.stop.is_set():
                name = f"w{i}"
                cur.execute("INSERT INTO classroom (name, placequantity) VALUES (%s, 1)", (name,))
                cur.execute("INSERT INTO teacher (name, surname, patronymic) VALUES (%s, 'X', 'Y')", (name,))
                self.conn.commit()
                self.acked.append((name, time.monotonic()))
                i += 1


def names(dsn, table):
    with service_connection(dsn) as conn, conn.cursor() as cur:
        cur.execute(f"SELECT name FROM {table} WHERE name LIKE 'w%%'")
        return {row[0] for row in cur.fetchall()}


def test_backup_under_writes_restores_every_acknowledged_write(folders):
    source = folders()
    run("db", "start", source, str(free_port()))
    dsn = run("db", "dsn", source).stdout.strip()
    backups = folders()

    writer = Writer(dsn)
    writer.start()
    time.sleep(0.5)
    began = time.monotonic()
    made = run("backup", source, env={"BACKUP_DIR": backups}).stdout.strip()
    time.sleep(0.2)
    writer.stop.set()
    writer.join()
    assert os.path.dirname(made) == backups and os.path.exists(made)
    assert oct(os.stat(made).st_mode & 0o777) == "0o600"
    before = {name for name, at in writer.acked if at < began}
    assert before, "the writer acknowledged nothing before the backup"

    target = folders()
    run("restore", made, target, str(free_port()))
    restored = run("db", "dsn", target).stdout.strip()
    rooms, teachers = names(restored, "classroom"), names(restored, "teacher")
    assert before <= rooms
    assert rooms == teachers, "a transaction was restored in part"

    svc = Service(dsn=restored)
    try:
        listed = {t["Name"] for t in svc.get("/api/teacher/").json()}
        assert before <= listed
    finally:
        svc.stop()

    # The restored folder now holds a running database: refused without --force.
    refused = run("restore", made, target, check=False)
    assert refused.returncode != 0 and "--force" in refused.stderr
    assert run("restore", made, target, "--force").returncode == 0
    assert names(restored, "teacher") == teachers


def test_backup_keeps_the_newest_files(folders):
    source = folders()
    run("db", "start", source, str(free_port()))
    backups = folders()
    made = [run("backup", source, env={"BACKUP_DIR": backups, "BACKUP_KEEP": "2"}).stdout.strip()
            for _ in range(3)]
    assert sorted(os.listdir(backups)) == sorted(os.path.basename(m) for m in made[1:])


def test_backup_and_restore_refuse_what_they_cannot_use(folders):
    empty = folders()
    assert "no running database" in run("backup", empty, check=False).stderr
    broken = os.path.join(empty, "broken.sql.gz")
    with open(broken, "wb") as f:
        f.write(b"\x1f\x8b\x08\x00not gzip")
    assert "not a complete gzip" in run("restore", broken, folders(), "3999", check=False).stderr
