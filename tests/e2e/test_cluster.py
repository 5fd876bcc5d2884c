"""Failover of the service run as two instances over a three-node Galera cluster
(scripts/cluster on ports of its own): under a write and a read load through nginx,
one database node and then one service instance are killed and started again.
Every acknowledged write must then be stored exactly once on every node, no reply
may be anything but success or the create's error reply (or nginx's 502 for a POST
that the killed instance held, or a read it was sending when killed), no read may
lose a row, the killed node must be back in the cluster and the instances' lines
must be whole."""
import collections
import getpass
import gzip
import json
import os
import pwd
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time
import uuid

import pymysql
import pytest
import requests

from apicheck import ERROR_LINE, REQUEST_LINE
from harness import DELETING, ESC, SERVER, SOURCE, TIME

CLUSTER = os.path.join(SOURCE, "scripts", "cluster")
SUCCESS = {"Result": "added new teacher"}
FAILURE = {"Error": "error add new teacher"}
WRITERS = 3
READERS = 2
REPEATS = 40  # a failed write is sent again with its key, every half second, up to this often

# The console lines an instance may print under this load, besides request and error lines;
# none may hold a piece of another.
OTHER_LINES = [
    rf"\[ {TIME} \] {ESC}\[34m Request {ESC}\[0m from 127\.0\.0\.1:\d+  to  /api/",  # the start probe
    rf"\[ {TIME} \] (API|URL|Error) log file can be found at log/(Requests_API|Requests_URL|error)\.log",
    rf"\[ {TIME} \]  Server is listening",
    r"\d+",
    rf"\[db\] (?!.*(\[ {TIME} \]|{ESC})).+",  # a database failure, reported once
]
API_LOG_LINE = re.compile(r"\[\d{1,2}:\d\d[AP]M\] (GET|POST) request from 127\.0\.0\.1:\d+ to /api/teacher/\d*")


def free_ports(count):
    """Distinct free ports, all held until every one is chosen."""
    sockets = []
    try:
        for _ in range(count):
            s = socket.socket()
            s.bind(("127.0.0.1", 0))
            sockets.append(s)
        return [s.getsockname()[1] for s in sockets]
    finally:
        for s in sockets:
            s.close()


class Cluster:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="tt-cluster-")
        os.chmod(self.dir, 0o755)  # the database and proxy users traverse it
        ports = free_ports(17)
        self.http_port = ports[0]
        self.env = dict(os.environ,
                        CLUSTER_DIR=self.dir,
                        TIMETABLE_SERVER=SERVER,
                        CLUSTER_HTTP_PORT=str(ports[0]),
                        CLUSTER_DB_PORT=str(ports[1]),
                        CLUSTER_NODE_PORTS=" ".join(map(str, ports[2:5])),
                        CLUSTER_GALERA_PORTS=" ".join(map(str, ports[5:8])),
                        CLUSTER_IST_PORTS=" ".join(map(str, ports[8:11])),
                        CLUSTER_SST_PORTS=" ".join(map(str, ports[11:14])),
                        CLUSTER_SERVICE_PORTS=" ".join(map(str, ports[14:17])))
        self.base = self.dir

    def run(self, *args, timeout=400):
        done = subprocess.run([CLUSTER, *args], env=self.env, capture_output=True, text=True,
                              timeout=timeout)
        assert done.returncode == 0, f"scripts/cluster {' '.join(args)}:\n{done.stdout}\n{done.stderr}"
        return done.stdout

    def up(self, instances):
        self.run("up", str(instances))
        with open(os.path.join(self.dir, "cluster.env")) as f:
            self.base = re.search(r'^BASE="(.*)"$', f.read(), re.M).group(1)

    def purge(self):
        subprocess.run([CLUSTER, "purge"], env=self.env, capture_output=True, timeout=300)
        shutil.rmtree(self.dir, ignore_errors=True)

    def status(self):
        return self.run("status")

    def pid(self, part):
        """The process id of "node1".."node3" or "instance1".."."""
        path = (os.path.join(self.base, part, "mysqld.pid") if part.startswith("node")
                else os.path.join(self.dir, part, "pid"))
        with open(path) as f:
            return int(f.read().strip())

    def token(self):
        with open(os.path.join(self.dir, "tokens.json")) as f:
            return json.load(f)[0]["Token"]

    def node(self, k):
        user = "root" if os.geteuid() == 0 else getpass.getuser()
        return pymysql.connect(unix_socket=os.path.join(self.base, "run", f"node{k}.sock"), user=user,
                               database="timetable", charset="utf8mb4", autocommit=True)

    def instance_file(self, k, name):
        with open(os.path.join(self.dir, f"instance{k}", name), "rb") as f:
            return f.read().decode("utf-8", "replace")


@pytest.fixture(scope="module")
def cluster():
    c = Cluster()
    try:
        c.up(2)
        yield c
    finally:
        c.purge()


def test_a_backup_is_dumped_from_a_synced_node(cluster, tmp_path):
    done = subprocess.run([CLUSTER, "backup"], env=dict(cluster.env, BACKUP_DIR=str(tmp_path)),
                          capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stderr
    path = done.stdout.strip()
    assert os.path.dirname(path) == str(tmp_path) and os.stat(path).st_mode & 0o077 == 0
    with gzip.open(path, "rt", encoding="utf-8") as f:
        dump = f.read()
    assert "CREATE TABLE `teacher`" in dump and "INSERT INTO `teacher`" in dump


def test_a_writer_reads_its_own_write_on_every_instance(cluster):
    """A write through nginx marks the client; its next read, on either instance and so
    on any node, shows the write. A read from a client that wrote nothing waits for no
    one and still answers."""
    instances = [f"http://127.0.0.1:{p}" for p in cluster.env["CLUSTER_SERVICE_PORTS"].split()[:2]]
    writer = requests.Session()
    writer.headers["Authorization"] = "Bearer " + cluster.token()
    for i in range(20):
        name = f"ryw-{uuid.uuid4().hex[:8]}-{i}"
        reply = writer.post(f"http://127.0.0.1:{cluster.http_port}/api/teacher/",
                            data=json.dumps({"Name": name}).encode(), timeout=30)
        assert reply.json() == SUCCESS and "timetable-wrote" in writer.cookies
        seen = writer.get(f"{instances[i % 2]}/api/teacher/", timeout=30).json()
        assert name in {t["Name"] for t in seen}, (i, instances[i % 2])
    assert requests.get(f"{instances[1]}/api/teacher/", timeout=30).status_code == 200


def tcp_login(port, user, password=""):
    """The MySQL error number of a TCP login (0: it worked)."""
    try:
        pymysql.connect(host="127.0.0.1", port=port, user=user, password=password,
                        connect_timeout=5).close()
        return 0
    except pymysql.err.OperationalError as e:
        return e.args[0]


def test_nodes_keep_the_account_rules_of_the_private_instance(cluster):
    node_ports = [int(p) for p in cluster.env["CLUSTER_NODE_PORTS"].split()]
    with open(os.path.join(cluster.dir, "password")) as f:
        password = f.read().strip()
    for k, port in enumerate(node_ports, start=1):
        with open(f"/proc/{cluster.pid(f'node{k}')}/status") as f:
            uid = int(re.search(r"^Uid:\s+(\d+)", f.read(), re.M).group(1))
        assert uid != 0 and (os.geteuid() != 0 or uid == pwd.getpwnam("mysql").pw_uid), (k, uid)
        with cluster.node(k) as conn, conn.cursor() as cur:
            cur.execute("SET SESSION wsrep_sync_wait = 0")  # the node's own settings and accounts
            cur.execute("SELECT @@bind_address, @@secure_file_priv")
            bind, files = cur.fetchone()
            assert bind == "127.0.0.1" and files, (k, bind, files)
            # Every account but the application's is reachable over the socket only.
            cur.execute("SELECT user, host FROM mysql.user WHERE host <> 'localhost'")
            assert cur.fetchall() == (("timetable", "127.0.0.1"),), k
            cur.execute("SHOW GRANTS FOR 'timetable'@'127.0.0.1'")
            grants = {g for (g,) in cur.fetchall() if not g.startswith("GRANT USAGE")}
            cur.execute("SELECT table_name FROM information_schema.tables WHERE table_schema = 'timetable'"
                        " AND table_name <> 'schemamigration'")
            writable = [t for (t,) in cur.fetchall()]
            assert "teacheravailability" in writable, k
            # Reads everywhere; writes to every table but the record of migrations.
            assert grants == {"GRANT SELECT ON `timetable`.* TO `timetable`@`127.0.0.1`"} | {
                f"GRANT INSERT, UPDATE{', DELETE' if t in DELETING else ''} ON `timetable`.`{t}` TO `timetable`@`127.0.0.1`"
                for t in writable}, grants
        # (user, password) -> a TCP login is denied (1045, or 1698 from socket authentication).
        for user, secret, allowed in [("root", "", False), ("haproxy", "", False), ("", "", False),
                                      ("timetable", "", False), ("timetable", password, True)]:
            error = tcp_login(port, user, secret)
            assert (error == 0) if allowed else (error in (1045, 1698)), (k, user, error)
    # The application user can neither delete, drop nor read the server's files.
    conn = pymysql.connect(host="127.0.0.1", port=node_ports[1], user="timetable", password=password,
                           database="timetable")
    with conn, conn.cursor() as cur:
        cur.execute("SET SESSION wsrep_sync_wait = 0")
        for statement, expected in [("DELETE FROM teacher WHERE id = 0", 1142),
                                    ("DROP TABLE teacher", 1142),
                                    ("UPDATE schemamigration SET name = 'x'", 1142),
                                    ("SELECT LOAD_FILE('/etc/passwd')", ((None,),))]:
            try:
                cur.execute(statement)
                outcome = cur.fetchall()
            except pymysql.err.OperationalError as e:
                outcome = e.args[0]
            assert outcome == expected, statement


Write = collections.namedtuple("Write", "name start end outcome")


class Load:
    """Concurrent POSTs of teachers with unique names and concurrent list reads, until stopped."""

    def __init__(self, base, token, prefix):
        self.base = base
        self.headers = {"Authorization": f"Bearer {token}"}
        self.prefix = prefix
        self.stopping = threading.Event()
        self.writes = []           # Write records: the first attempt of each
        self.finals = {}           # name -> the outcome of its last repeat
        self.read_errors = []      # (time, reply) of reads that were not a list
        self.lost = []             # names a read saw that a later read of the same reader missed
        self.cut_reads = []        # (start, end) of reads whose body stopped short of its length
        self.unexpected = []       # replies of no described kind
        self.reads = 0
        self.lock = threading.Lock()
        self.threads = ([threading.Thread(target=self.write, args=(w,)) for w in range(WRITERS)] +
                        [threading.Thread(target=self.read) for _ in range(READERS)])

    def start(self):
        for t in self.threads:
            t.start()

    def stop(self):
        self.stopping.set()
        for t in self.threads:
            t.join(timeout=120)

    def post(self, session, name, key):
        try:
            reply = session.post(f"{self.base}/api/teacher/", headers={**self.headers, "Idempotency-Key": key},
                                 timeout=90, json={"Name": name, "Surname": "Failover", "Patronymic": "Test",
                                                   "IDClassroom": 1})
            return self.classify(reply)
        except requests.RequestException as e:
            return f"no reply: {e}"

    def write(self, w):
        """Each write carries its own key and is repeated with it, as a careful client
        does, until it is acknowledged: the key makes the repeats safe."""
        session = requests.Session()
        i = 0
        while not self.stopping.is_set():
            name = f"{self.prefix}-{w}-{i}"
            key = uuid.uuid4().hex
            i += 1
            start = time.monotonic()
            outcome = self.post(session, name, key)
            end = time.monotonic()
            final = outcome
            for _ in range(REPEATS):
                if final == "success":
                    break
                time.sleep(0.5)
                final = self.post(session, name, key)
            with self.lock:
                self.writes.append(Write(name, start, end, outcome))
                self.finals[name] = final
                if outcome not in ("success", "failure", "gateway"):
                    self.unexpected.append((name, outcome))

    @staticmethod
    def classify(reply):
        if reply.status_code == 200 and reply.headers.get("Content-Type") == "application/json":
            body = reply.json()
            if body == SUCCESS:
                return "success"
            if body == FAILURE:
                return "failure"
        # A keyed write whose transaction could not begin or commit: nothing was kept.
        if reply.status_code == 500 and reply.headers.get("Content-Type") == "application/json" \
                and reply.json() == {"Error": "database error"}:
            return "failure"
        if reply.status_code == 502:  # nginx: the instance died while it held the request
            return "gateway"
        return f"reply {reply.status_code}: {reply.text[:200]!r}"

    def read(self):
        session = requests.Session()
        seen = set()
        while not self.stopping.is_set():
            start = time.monotonic()
            cut = False
            try:
                # As a client that has just written, each read waits for every committed
                # write, so none may miss a row an earlier read saw.
                wrote = {"Cookie": f"timetable-wrote={int(time.time())}"}
                reply = session.get(f"{self.base}/api/teacher/", headers=wrote, timeout=90)
                # nginx cannot retry a reply it has begun to pass on, so an instance killed while
                # sending one leaves the body short: urllib3 2 raises, urllib3 1 hands it over.
                cut = len(reply.content) != int(reply.headers.get("Content-Length", len(reply.content)))
                body = reply.json() if reply.status_code == 200 and not cut else None
            except requests.exceptions.ChunkedEncodingError:
                body, reply, cut = None, None, True
            except (requests.RequestException, ValueError) as e:
                body, reply = None, e
            with self.lock:
                self.reads += 1
                if cut:
                    self.cut_reads.append((start, time.monotonic()))
                    continue
                if not isinstance(body, list):
                    self.read_errors.append((time.monotonic(), str(getattr(reply, "text", reply))[:200]))
                    if not (isinstance(body, dict) and "Error" in body):
                        self.unexpected.append(("read", str(getattr(reply, "text", reply))[:200]))
                    continue
                names = {t["Name"] for t in body if t["Name"].startswith(self.prefix)}
                self.lost.extend(sorted(seen - names))
                seen = names


def wait_for(predicate, timeout, step=0.5):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(step)
    return predicate()


def rows_by_node(cluster, prefix):
    """name -> count on each of the three nodes, each read after the node applied everything."""
    counts = []
    for k in (1, 2, 3):
        with cluster.node(k) as conn, conn.cursor() as cur:
            cur.execute("SET SESSION wsrep_sync_wait = 1")
            cur.execute("SELECT name, COUNT(*) FROM teacher WHERE name LIKE %s GROUP BY name",
                        (prefix + "-%",))
            counts.append(dict(cur.fetchall()))
    return counts


def test_failover_of_a_node_and_an_instance_under_load(cluster):
    base = f"http://127.0.0.1:{cluster.http_port}"
    status = cluster.status()
    assert "cluster size: 3" in status, status
    assert re.search(r"^instance1 .* healthy$", status, re.M) and re.search(r"^instance2 .* healthy$", status, re.M), status

    prefix = "failover-" + uuid.uuid4().hex[:8]
    load = Load(base, cluster.token(), prefix)
    load.start()
    try:
        time.sleep(4)
        node_killed = time.monotonic()
        os.kill(cluster.pid("node1"), signal.SIGKILL)
        time.sleep(8)
        cluster.run("start-node", "1")
        node_back = time.monotonic()
        assert wait_for(lambda: "cluster size: 3" in cluster.status(), 60), cluster.status()

        time.sleep(2)
        instance_killed = time.monotonic()
        os.kill(cluster.pid("instance1"), signal.SIGKILL)
        time.sleep(2)
        cluster.run("start-instance", "1")
        instance_back = time.monotonic()
        time.sleep(4)
    finally:
        load.stop()
    stopped = time.monotonic()

    writes = load.writes
    acked = [w for w in writes if w.outcome == "success"]
    failed = [w for w in writes if w.outcome == "failure"]
    gateway = [w for w in writes if w.outcome == "gateway"]
    counts = rows_by_node(cluster, prefix)
    after_kill = [w for w in acked if w.start >= node_killed]
    resumed = min(w.end for w in after_kill) - node_killed if after_kill else None
    print(f"\nwrites sent {len(writes)}, acknowledged {len(acked)}, error replies {len(failed)}"
          f" (during the node's failover {sum(node_killed <= w.end <= node_back for w in failed)}),"
          f" gateway errors at the instance kill {len(gateway)}")
    print(f"rows found per node {[sum(c.values()) for c in counts]}; reads {load.reads},"
          f" read errors {len(load.read_errors)}, cut short at the instance kill {len(load.cut_reads)}")
    print(f"seconds from the node kill until a write succeeded again: {resumed:.2f}" if resumed is not None
          else "no write succeeded after the node kill")
    print(f"node back in {node_back - node_killed:.1f}s; load ran {stopped - node_killed + 4:.1f}s")

    assert not load.unexpected, load.unexpected[:10]
    assert acked, "no write succeeded"
    assert after_kill, "no write succeeded after the node was killed"
    # The three nodes hold the same rows, each acknowledged write exactly once, and a
    # write whose outcome the client could not know at most once.
    assert counts[0] == counts[1] == counts[2], [len(c) for c in counts]
    missing = [(w.name, counts[0].get(w.name, 0)) for w in acked if counts[0].get(w.name) != 1]
    assert not missing, f"acknowledged writes not stored exactly once: {missing[:10]}"
    doubled = [name for name, n in counts[0].items() if n != 1]
    assert not doubled, f"rows stored more than once: {doubled[:10]}"
    sent = {w.name for w in writes}
    assert set(counts[0]) <= sent
    # Every write repeated with its key until acknowledged is stored exactly once.
    unacknowledged = [(name, outcome) for name, outcome in load.finals.items() if outcome != "success"]
    assert not unacknowledged, unacknowledged[:10]
    assert set(counts[0]) == sent, sorted(sent - set(counts[0]))[:10]
    # nginx's own error only for POSTs that the killed instance had received, or that
    # went to a connection it kept to the instance before it noticed the death.
    assert all(w.end >= instance_killed and w.start <= instance_back for w in gateway), \
        (instance_killed, instance_back, gateway)
    # Likewise a read's body cut short only by the instance's death.
    assert all(end >= instance_killed and start <= instance_back for start, end in load.cut_reads), \
        (instance_killed, instance_back, load.cut_reads)
    assert not load.lost, f"rows vanished between reads: {load.lost[:10]}"

    # Each node takes ids of its own residue class, so ids have gaps: a stored row is
    # still found by its id, the largest one included.
    with cluster.node(2) as conn, conn.cursor() as cur:
        cur.execute("SELECT id, name FROM teacher WHERE name LIKE %s ORDER BY id", (prefix + "-%",))
        stored = cur.fetchall()
    sample = stored[::max(1, len(stored) // 10)] + stored[-1:]
    for row_id, name in sample:
        reply = requests.get(f"{base}/api/teacher/{row_id}", timeout=30).json()
        assert reply.get("Name") == name, (row_id, name, reply, stored[-1][0], len(stored))

    status = cluster.status()
    assert "cluster size: 3" in status, status
    assert re.search(r"^node1 .* Synced ", status, re.M), status
    assert re.search(r"^instance1 .* healthy$", status, re.M), status
    assert re.search(r"^instance2 .* healthy$", status, re.M), status

    # Every line the instances wrote is whole.
    allowed = [REQUEST_LINE, ERROR_LINE] + [re.compile(p) for p in OTHER_LINES]
    for k in (1, 2):
        console = cluster.instance_file(k, "console.log")
        broken = [line for line in console.split("\n")[:-1]
                  if not any(p.fullmatch(line) for p in allowed)]
        assert not broken, (k, broken[:5])
        assert console.endswith("\n")
        log = cluster.instance_file(k, "log/Requests_API.log")
        broken = [line for line in log.split("\n")[:-1] if not API_LOG_LINE.fullmatch(line)]
        assert not broken, (k, broken[:5])
