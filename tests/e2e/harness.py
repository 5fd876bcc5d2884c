"""Starts the real service and a real MariaDB database for end-to-end tests."""
import atexit
import os
import re
import shutil
import socket
import subprocess
import tempfile
import time
import uuid

import pymysql
import requests

SOURCE = os.environ.get("TIMETABLE_SOURCE") or os.path.abspath(
    os.path.join(os.path.dirname(__file__), "..", ".."))
SERVER = os.environ.get("TIMETABLE_SERVER") or os.path.join(SOURCE, "build", "timetable-server")

# Console lines begin with the short time: "[ 14:05 ]".
TIME = r"\d\d:\d\d"
ESC = "\x1b"


# Tables the service's account may delete rows of (scripts/migrate DELETE_TABLES):
# expired idempotency keys, and the stored days that publishing a timetable replaces.
DELETING = {"idempotencykey", "schedule", "scheduleofgroup"}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class MariaDB:
    """A MariaDB instance started by scripts/db (or the one scripts/test started)."""

    def __init__(self, directory, owned):
        self.dir = directory
        self.owned = owned
        with open(os.path.join(directory, "port")) as f:
            self.port = int(f.read().strip())

    @classmethod
    def start(cls):
        shared = os.environ.get("TIMETABLE_TEST_DB_DIR")
        if shared:
            return cls(shared, owned=False)
        directory = tempfile.mkdtemp(prefix="tt-db-")
        subprocess.run([os.path.join(SOURCE, "scripts", "db"), "start", directory,
                        str(free_port())], check=True)
        return cls(directory, owned=True)

    def stop(self):
        if self.owned:
            subprocess.run([os.path.join(SOURCE, "scripts", "db"), "stop", self.dir], check=False)
            shutil.rmtree(self.dir, ignore_errors=True)

    def connect(self, database=None):
        return pymysql.connect(unix_socket=os.path.join(self.dir, "mysqld.sock"), user="root",
                               database=database, charset="utf8mb4", autocommit=True)

    def create_database(self, demo=False):
        """A new database with every table, made by the project's migrations (and the
        demo college if asked); the service's account gets its usual rights on it."""
        name = "t_" + uuid.uuid4().hex[:12]
        self.migrate(name)
        if demo:
            with open(os.path.join(SOURCE, "db", "demo.sql"), "rb") as f:
                subprocess.run(["mariadb", "--no-defaults", "-S", os.path.join(self.dir, "mysqld.sock"),
                                "-uroot", name], stdin=f, check=True)
        return Database(self, name)

    def migrate(self, name):
        """Runs the project's migrate step on database `name` (made when missing);
        returns what it printed."""
        return subprocess.run([os.path.join(SOURCE, "scripts", "db"), "migrate", self.dir, name],
                              check=True, capture_output=True, text=True).stdout

    def pid(self):
        """The process id of the running server."""
        out = subprocess.run([os.path.join(SOURCE, "scripts", "db"), "pid", self.dir], check=True,
                             capture_output=True, text=True).stdout
        return int(out.strip())

    def pause(self):
        """Stops the server process (data kept); resume() starts it again."""
        subprocess.run([os.path.join(SOURCE, "scripts", "db"), "stop", self.dir], check=True)

    def resume(self):
        subprocess.run([os.path.join(SOURCE, "scripts", "db"), "start", self.dir, str(self.port)],
                       check=True)


class Database:
    def __init__(self, server, name):
        self.server = server
        self.name = name

    @property
    def dsn(self):
        with open(os.path.join(self.server.dir, "password")) as f:
            password = f.read().strip()
        return (f"timetable:{password}@tcp(127.0.0.1:{self.server.port})/{self.name}"
                "?parseTime=true&charset=utf8mb4&loc=Local")

    def query(self, sql, args=None):
        """Runs one statement; returns the rows as dictionaries."""
        with self.server.connect(self.name) as conn, conn.cursor(pymysql.cursors.DictCursor) as cur:
            cur.execute(sql, args)
            return list(cur.fetchall())

    def drop(self):
        with self.server.connect() as conn, conn.cursor() as cur:
            cur.execute(f"DROP DATABASE IF EXISTS `{self.name}`")


class Service:
    """The real binary, running in a working directory of its own."""

    def __init__(self, dsn=None, workdir=None, env=None, args=None, wait=True):
        self.workdir = workdir or make_workdir()
        self.port = free_port()
        environment = dict(os.environ)
        environment.pop("TIMETABLE_DSN", None)
        environment.pop("TIMETABLE_BOARD_URL", None)
        if dsn is not None:
            environment["TIMETABLE_DSN"] = dsn
        environment.update(env or {})
        self.stdout_path = os.path.join(self.workdir, "stdout.txt")
        self.stderr_path = os.path.join(self.workdir, "stderr.txt")
        self._out = open(self.stdout_path, "wb")
        self._err = open(self.stderr_path, "wb")
        argv = [SERVER] + ([str(self.port)] if args is None else list(args))
        self.proc = subprocess.Popen(argv, cwd=self.workdir, env=environment,
                                     stdout=self._out, stderr=self._err)
        if wait:
            self.wait_listening()
        self.base = f"http://127.0.0.1:{self.port}"

    def wait_listening(self, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise RuntimeError(f"service exited with {self.proc.returncode}: {self.console()}"
                                   f"{self.stderr()}")
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                    return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("service did not listen")

    def url(self, path):
        return self.base + path

    def request(self, method, path, **kwargs):
        kwargs.setdefault("allow_redirects", False)
        kwargs.setdefault("timeout", 30)
        return requests.request(method, self.url(path), **kwargs)

    def get(self, path, **kwargs):
        return self.request("GET", path, **kwargs)

    def raw(self, data, timeout=10):
        """Sends raw bytes, returns everything the service sends until it closes."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=timeout) as s:
            s.sendall(data)
            chunks = []
            while True:
                try:
                    chunk = s.recv(65536)
                except socket.timeout:
                    break
                if not chunk:
                    break
                chunks.append(chunk)
        return b"".join(chunks)

    def console(self):
        self._out.flush()
        with open(self.stdout_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def console_mark(self):
        """The console's length now; console_since(mark) gives what came after."""
        return len(self.console())

    def console_since(self, mark, settle=0.15):
        time.sleep(settle)
        return self.console()[mark:]

    def log(self, name):
        with open(os.path.join(self.workdir, "log", name), "rb") as f:
            return f.read().decode("utf-8", "replace")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self._out.close()
        self._err.close()


_workdirs = []
atexit.register(lambda: [shutil.rmtree(d, ignore_errors=True) for d in _workdirs])


def make_workdir(with_logdir=True):
    """A temporary working directory with the service's files, as scripts/run lays them out.
    It is removed when the test process ends."""
    workdir = tempfile.mkdtemp(prefix="tt-work-")
    _workdirs.append(workdir)
    for folder in ("html", "static", "input"):
        src = os.path.join(SOURCE, folder)
        if os.path.isdir(src):
            shutil.copytree(src, os.path.join(workdir, folder))
    for name in ("models.txt",):
        src = os.path.join(SOURCE, name)
        if os.path.exists(src):
            shutil.copy(src, workdir)
    os.makedirs(os.path.join(workdir, "output"), exist_ok=True)
    if with_logdir:
        os.makedirs(os.path.join(workdir, "log"), exist_ok=True)
    return workdir


def parse_reply(raw):
    """A raw HTTP reply as (status, headers by lower-case name, body)."""
    head, _, body = raw.partition(b"\r\n\r\n")
    status = int(head.split(b" ", 2)[1])
    headers = {}
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        headers[name.decode().lower()] = value.decode().strip()
    return status, headers, body


def lines(text):
    return [line for line in text.split("\n") if line]


def match_lines(pattern, text):
    return [line for line in lines(text) if re.fullmatch(pattern, line)]
