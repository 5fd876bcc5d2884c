"""The private database that scripts/db starts is safe to run on a shared machine:
no account takes an empty password over TCP, the administrator only logs in over
the socket, the server never runs as root, it reads and writes files only in an
empty folder of its own, and the service's account can only read, insert and update
(and not write the record of migrations).
Checked on a fresh instance and on a folder made the way earlier versions made it
(root without a password over TCP, the service's account with ALL, files owned by
root), which the next start upgrades with its data kept."""
import os
import shutil
import subprocess
import tempfile
import time

import pymysql
import pytest

from harness import DELETING, SOURCE, free_port

SCRIPT = os.path.join(SOURCE, "scripts", "db")
AS_ROOT = os.geteuid() == 0


def legacy_folder(directory, port):
    """A folder as earlier versions left it, with one row of data; its server stopped."""
    data, tmp, sock = (os.path.join(directory, name) for name in ("data", "tmp", "mysqld.sock"))
    os.makedirs(tmp)
    user = "root" if AS_ROOT else os.environ.get("USER", "nobody")
    subprocess.run(["mariadb-install-db", "--no-defaults", f"--datadir={data}", f"--user={user}",
                    "--auth-root-authentication-method=normal", "--skip-test-db", "--skip-name-resolve",
                    f"--tmpdir={tmp}"], check=True, capture_output=True, env=dict(os.environ, TMPDIR=tmp))
    server = subprocess.Popen(["mariadbd", "--no-defaults", f"--datadir={data}", f"--socket={sock}",
                               f"--pid-file={directory}/mysqld.pid", f"--port={port}", "--bind-address=127.0.0.1",
                               f"--user={user}", "--skip-log-bin", f"--log-error={directory}/error.log",
                               f"--tmpdir={tmp}", "--skip-name-resolve"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 60
    while True:
        try:
            conn = pymysql.connect(unix_socket=sock, user="root", password="", autocommit=True)
            break
        except pymysql.MySQLError:
            assert time.time() < deadline, "the legacy server did not start"
            time.sleep(0.1)
    with open(os.path.join(directory, "password"), "w") as f:
        f.write("legacypw\n")
    with open(os.path.join(directory, "port"), "w") as f:
        f.write(f"{port}\n")
    with conn, conn.cursor() as cur:
        for sql in ["CREATE DATABASE timetable CHARACTER SET utf8mb4",
                    "CREATE USER 'timetable'@'127.0.0.1' IDENTIFIED BY 'legacypw'",
                    "CREATE USER 'timetable'@'localhost' IDENTIFIED BY 'legacypw'",
                    "GRANT ALL ON timetable.* TO 'timetable'@'127.0.0.1'",
                    "GRANT ALL ON timetable.* TO 'timetable'@'localhost'",
                    "CREATE USER IF NOT EXISTS 'root'@'127.0.0.1'",
                    "GRANT ALL ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION",
                    "CREATE TABLE timetable.building (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY,"
                    " address VARCHAR(255) NOT NULL DEFAULT '')",
                    "INSERT INTO timetable.building (address) VALUES ('kept across the upgrade')"]:
            cur.execute(sql)
        # Reachable over TCP without a password, as the earlier versions left it.
        pymysql.connect(host="127.0.0.1", port=port, user="root", password="").close()
        cur.execute("SHUTDOWN")
    server.wait(timeout=60)


@pytest.fixture(scope="module", params=["fresh", "upgraded"])
def instance(request):
    directory = tempfile.mkdtemp(prefix="tt-db-safety-")
    port = free_port()
    if request.param == "upgraded":
        legacy_folder(directory, port)
    subprocess.run([SCRIPT, "start", directory, str(port)], check=True)
    yield request.param, directory, port
    subprocess.run([SCRIPT, "stop", directory], check=False)
    shutil.rmtree(directory, ignore_errors=True)


def admin(directory):
    return pymysql.connect(unix_socket=os.path.join(directory, "mysqld.sock"), user="root", autocommit=True)


def app(directory, port):
    with open(os.path.join(directory, "password")) as f:
        password = f.read().strip()
    return pymysql.connect(host="127.0.0.1", port=port, user="timetable", password=password,
                           database="timetable", autocommit=True)


def test_no_passwordless_login_over_tcp(instance):
    kind, directory, port = instance
    for user in ("root", "timetable", "", "mysql"):
        with pytest.raises(pymysql.err.OperationalError) as refused:
            pymysql.connect(host="127.0.0.1", port=port, user=user, password="")
        assert refused.value.args[0] in (1045, 1130, 1698), (kind, user, refused.value.args)  # access denied
    with admin(directory) as conn, conn.cursor() as cur:
        cur.execute("SELECT user, host FROM mysql.global_priv WHERE host <> 'localhost' ORDER BY user")
        assert cur.fetchall() == (("timetable", "127.0.0.1"),), kind
        cur.execute("SELECT JSON_VALUE(priv, '$.plugin') FROM mysql.global_priv"
                    " WHERE user = 'root' AND host = 'localhost'")
        assert cur.fetchall() == (("unix_socket",),), kind
        cur.execute("SELECT @@bind_address, @@skip_networking")
        assert cur.fetchone() == ("127.0.0.1", 0)


def test_the_service_account_reads_inserts_and_updates_only(instance):
    kind, directory, port = instance
    with app(directory, port) as conn, conn.cursor() as cur:
        cur.execute("SHOW GRANTS")
        grants = {row[0] for row in cur.fetchall() if not row[0].startswith("GRANT USAGE ON *.* TO `timetable`@")}
        cur.execute("SELECT table_name FROM information_schema.tables WHERE table_schema = 'timetable'"
                    " AND table_name <> 'schemamigration'")
        writable = [t for (t,) in cur.fetchall()]
        assert {"building", "teacher", "teacheravailability"} <= set(writable), (kind, writable)
        # Reads everywhere, inserts and updates on every table but the record of migrations.
        assert grants == {"GRANT SELECT ON `timetable`.* TO `timetable`@`127.0.0.1`"} | {
            f"GRANT INSERT, UPDATE{', DELETE' if t in DELETING else ''} ON `timetable`.`{t}` TO `timetable`@`127.0.0.1`"
            for t in writable}, grants
        cur.execute("SELECT COUNT(*) FROM building")
        cur.execute("SELECT COUNT(*) FROM schemamigration")
        refused = {
            "DELETE FROM building": 1142,
            "DROP TABLE building": 1142,
            "CREATE TABLE t (id INT)": 1142,
            "ALTER TABLE building ADD COLUMN x INT": 1142,
            "GRANT SELECT ON timetable.* TO 'timetable'@'localhost'": 1044,
            "INSERT INTO schemamigration (id, name) VALUES (99, 'x')": 1142,
            "UPDATE schemamigration SET name = 'x'": 1142,
        }
        for sql, number in refused.items():
            with pytest.raises(pymysql.MySQLError) as failure:
                cur.execute(sql)
            assert failure.value.args[0] == number, (kind, sql, failure.value.args)
    if kind == "upgraded":
        with app(directory, port) as conn, conn.cursor() as cur:
            cur.execute("SELECT address FROM building")
            assert cur.fetchall() == (("kept across the upgrade",),)


def test_files_only_in_an_empty_folder_of_the_server(instance):
    kind, directory, port = instance
    server = os.path.realpath(os.path.join(directory, "server"))
    with admin(directory) as conn, conn.cursor() as cur:
        cur.execute("SELECT @@secure_file_priv")
        folder = cur.fetchone()[0]
        assert folder.rstrip("/") == os.path.join(server, "files"), kind
        assert os.listdir(folder) == []
        cur.execute("SELECT LOAD_FILE('/etc/passwd')")
        assert cur.fetchone() == (None,)
        with pytest.raises(pymysql.MySQLError) as refused:
            cur.execute("SELECT 1 INTO DUMPFILE '/tmp/tt-db-safety-dump'")
        assert refused.value.args[0] == 1290, refused.value.args  # --secure-file-priv
        assert not os.path.exists("/tmp/tt-db-safety-dump")


@pytest.mark.skipif(not AS_ROOT, reason="started as root only: the server then runs as another user")
def test_the_server_never_runs_as_root(instance):
    kind, directory, _ = instance
    with open(os.path.join(os.path.realpath(os.path.join(directory, "server")), "mysqld.pid")) as f:
        pid = int(f.read().strip())
    user = subprocess.run(["ps", "-o", "user=", "-p", str(pid)], capture_output=True, text=True).stdout.strip()
    assert user == "mysql", (kind, user)
    server = os.path.realpath(os.path.join(directory, "server"))
    owners = {subprocess.run(["stat", "-c", "%U", os.path.join(root, name)], capture_output=True,
                             text=True).stdout.strip()
              for root, dirs, files in os.walk(os.path.join(server, "data")) for name in dirs + files}
    assert owners == {"mysql"}, kind
