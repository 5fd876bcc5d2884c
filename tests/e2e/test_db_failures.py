"""Database failures under load, on a MariaDB instance of this module's own (its
server is killed, frozen and reconfigured here): a write is never stored twice
and never reported done when it failed, a frozen server costs a bounded wait, and
ids that step by more than one still pass the id check."""
import json
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

import pymysql
import pytest

from apicheck import error, exchange, result
from harness import SOURCE, MariaDB, free_port
from records import insert, rows, zero

SCRIPT = os.path.join(SOURCE, "scripts", "db")
ADDED = result("added new teacher")
NOT_ADDED = error("error add new teacher")
DATABASE_ERROR = error("database error")


@pytest.fixture(scope="module")
def own_mariadb():
    directory = tempfile.mkdtemp(prefix="tt-db-failures-")
    subprocess.run([SCRIPT, "start", directory, str(free_port())], check=True)
    server = MariaDB(directory, owned=True)
    yield server
    try:
        os.kill(server.pid(), signal.SIGCONT)  # never leave a frozen server behind
    except (OSError, subprocess.CalledProcessError):
        pass
    server.stop()


@pytest.fixture
def db(own_mariadb):
    database = own_mariadb.create_database()
    yield database
    database.drop()


def post_teacher(svc, name, timeout=60):
    """The reply body of one create, or the exception's name when none came."""
    try:
        reply = svc.request("POST", "/api/teacher/", data=json.dumps({"Name": name}), timeout=timeout)
        return json.loads(reply.text)
    except Exception as failure:  # noqa: BLE001 - any failure to get a reply is the finding
        return type(failure).__name__


def post_load(svc, prefix, stop, threads=4):
    """Concurrent creates, each with a unique name, until `stop` is set; the replies by name."""
    replies = {}
    lock = threading.Lock()

    def worker(k):
        i = 0
        while not stop.is_set():
            name = f"{prefix}-{k}-{i}"
            body = post_teacher(svc, name)
            with lock:
                replies[name] = body
            i += 1

    workers = [threading.Thread(target=worker, args=(k,)) for k in range(threads)]
    for w in workers:
        w.start()
    return replies, workers


def wait_gone(pid, timeout=20):
    """Until a killed process has left (a zombie counts as gone)."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            with open(f"/proc/{pid}/stat") as f:
                if f.read().split()[2] == "Z":
                    return
        except FileNotFoundError:
            return
        time.sleep(0.1)


def test_a_killed_and_restarted_server_never_doubles_or_loses_an_acknowledged_write(start_service, own_mariadb,
                                                                                    db):
    svc = start_service(dsn=db.dsn)
    stop = threading.Event()
    replies, workers = post_load(svc, "kill", stop)
    try:
        time.sleep(1.5)
        pid = own_mariadb.pid()
        os.kill(pid, signal.SIGKILL)
        time.sleep(1.0)
        wait_gone(pid)
        own_mariadb.resume()
        time.sleep(2.0)
    finally:
        stop.set()
        for w in workers:
            w.join()

    stored = {}
    for row in rows(db, "teacher"):
        stored[row["Name"]] = stored.get(row["Name"], 0) + 1
    doubled = {name: n for name, n in stored.items() if n > 1}
    assert doubled == {}
    lost = [name for name, body in replies.items() if body == ADDED and name not in stored]
    assert lost == []
    strange = {name: body for name, body in replies.items() if body not in (ADDED, NOT_ADDED)}
    assert strange == {}
    outcomes = [body == ADDED for body in replies.values()]
    assert any(outcomes) and not all(outcomes), "the load saw both the outage and the healthy server"
    # Written after the restart: the service healed without one of its own.
    assert exchange(svc, "POST", "/api/teacher/", json.dumps({"Name": "after"})).body == ADDED
    assert [r["Name"] for r in rows(db, "teacher")].count("after") == 1


def test_a_frozen_server_costs_a_bounded_wait_then_the_service_recovers(start_service, own_mariadb, db):
    insert(db, "teacher", name="Kkkk", surname="Llll", patronymic="Mmmm")
    svc = start_service(dsn=db.dsn, env={"TIMETABLE_DB_TIMEOUT": "1", "TIMETABLE_DB_POOL_WAIT": "1"})
    assert exchange(svc, "GET", "/api/teacher/1").body["Name"] == "Kkkk"
    pid = own_mariadb.pid()
    os.kill(pid, signal.SIGSTOP)
    try:
        # More requests at once than the pool has connections: some wait for the pool,
        # the others for the server. Every one gets its failure reply.
        cases = [("GET", "/api/teacher/", None, DATABASE_ERROR),
                 ("GET", "/api/teacher/1", None, DATABASE_ERROR),
                 ("POST", "/api/teacher/", json.dumps({"Name": "frozen"}), NOT_ADDED),
                 ("PATCH", "/api/teacher/", json.dumps({"ID": 1, "Name": "X"}), error("error update teacher"))]
        answers = [None] * 80

        def ask(i):
            method, path, body, _ = cases[i % len(cases)]
            try:
                # The service's own waits end long before this one.
                answers[i] = json.loads(svc.request(method, path, data=body, timeout=120).text)
            except Exception as failure:  # noqa: BLE001
                answers[i] = type(failure).__name__

        threads = [threading.Thread(target=ask, args=(i,)) for i in range(len(answers))]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        wrong = [(cases[i % len(cases)][:2], answer) for i, answer in enumerate(answers)
                 if answer != cases[i % len(cases)][3]]
        assert wrong == []
    finally:
        os.kill(pid, signal.SIGCONT)

    deadline = time.time() + 60
    while exchange(svc, "GET", "/api/teacher/").body == DATABASE_ERROR and time.time() < deadline:
        time.sleep(0.2)
    names = [t["Name"] for t in exchange(svc, "GET", "/api/teacher/").body]
    assert names[0] == "Kkkk"
    assert exchange(svc, "POST", "/api/teacher/", json.dumps({"Name": "thawed"})).body == ADDED
    assert "thawed" in [r["Name"] for r in rows(db, "teacher")]


def test_ids_that_step_by_more_than_one_pass_the_id_check(start_service, own_mariadb, db):
    with own_mariadb.connect() as conn, conn.cursor() as cur:
        cur.execute("SET GLOBAL auto_increment_increment = 3")
    try:
        # Connections made from now on take the step; the service starts afterwards.
        svc = start_service(dsn=db.dsn)
        for name in ("A", "B", "C"):
            assert exchange(svc, "POST", "/api/teacher/", json.dumps({"Name": name})).body == ADDED
    finally:
        with own_mariadb.connect() as conn, conn.cursor() as cur:
            cur.execute("SET GLOBAL auto_increment_increment = 1")
    stored = rows(db, "teacher")
    ids = [r["ID"] for r in stored]
    assert ids[1] - ids[0] == 3 and ids[2] - ids[1] == 3, ids
    largest = max(ids)
    for row in stored:
        assert exchange(svc, "GET", f"/api/teacher/{row['ID']}").body == row
        assert exchange(svc, "PATCH", "/api/teacher/",
                        json.dumps({"ID": row["ID"], "Surname": "S"})).body == result("updated teacher")
    assert exchange(svc, "GET", f"/api/teacher/{largest + 1}").body == zero("teacher")
    assert exchange(svc, "GET", f"/api/teacher/{largest + 2}").body == error("strconv error")
    assert exchange(svc, "GET", f"/api/teacher/{ids[0] + 1}").body == zero("teacher")  # a gap


def test_a_deadlocked_create_answers_its_error_reply(start_service, own_mariadb, db):
    """Three inserts of one id: the first holds it in an open transaction; the
    service's two wait on it; when the first rolls back, the two deadlock and the
    server picks a victim (error 1213). The victim's reply is the error reply, the
    other's the success, and exactly one row has the id."""
    svc = start_service(dsn=db.dsn)
    holder = own_mariadb.connect(db.name)
    holder.autocommit(False)
    replies = []
    try:
        with holder.cursor() as cur:
            cur.execute("INSERT INTO teacher (id, name) VALUES (50, 'holder')")
            threads = [threading.Thread(target=lambda n=n: replies.append(
                svc.request("POST", "/api/teacher/", data=json.dumps({"ID": 50, "Name": n}), timeout=120).json()))
                for n in ("first", "second")]
            for t in threads:
                t.start()
            waiting = 0
            deadline = time.time() + 30
            while waiting < 2 and time.time() < deadline:
                time.sleep(0.1)
                cur.execute("SELECT COUNT(*) FROM information_schema.processlist"
                            " WHERE user = 'timetable' AND info LIKE 'INSERT INTO `teacher`%%'")
                waiting = cur.fetchone()[0]
            assert waiting == 2, "both creates wait for the held id"
            holder.rollback()
            for t in threads:
                t.join()
    finally:
        holder.close()
    assert sorted(map(json.dumps, replies)) == sorted(map(json.dumps, [ADDED, NOT_ADDED])), replies
    stored = [r for r in rows(db, "teacher") if r["ID"] == 50]
    assert len(stored) == 1 and stored[0]["Name"] in ("first", "second")


# With the audit trail the write runs in a transaction that ends with the lost
# connection, so the server rolls it back; without, the server completes it.
@pytest.mark.parametrize("audit,stored", [("on", 0), ("off", 1)])
def test_a_write_that_timed_out_is_not_sent_again(start_service, own_mariadb, db, audit, stored):
    """A create that the server runs slower than the timeout (a trigger sleeps) was
    handed to the server: the service answers the error reply and never sends it
    again, which would store the row twice."""
    db.query("DELETE FROM teacher WHERE name IN ('warm', 'late')")
    svc = start_service(dsn=db.dsn, env={"TIMETABLE_DB_TIMEOUT": "1", "TIMETABLE_AUDIT": audit})
    assert exchange(svc, "POST", "/api/teacher/", json.dumps({"Name": "warm"})).body == ADDED
    with own_mariadb.connect(db.name) as conn, conn.cursor() as cur:
        cur.execute("CREATE TRIGGER slow_teacher AFTER INSERT ON teacher FOR EACH ROW SET @slept = SLEEP(2)")
    try:
        assert exchange(svc, "POST", "/api/teacher/", json.dumps({"Name": "late"})).body == NOT_ADDED
        deadline = time.time() + 30
        while db.query("SELECT COUNT(*) AS n FROM information_schema.processlist"
                       " WHERE user = 'timetable' AND info LIKE 'INSERT%%'")[0]["n"] and time.time() < deadline:
            time.sleep(0.1)
    finally:
        with own_mariadb.connect(db.name) as conn, conn.cursor() as cur:
            cur.execute("DROP TRIGGER slow_teacher")
    assert [r["Name"] for r in rows(db, "teacher")].count("late") == stored
