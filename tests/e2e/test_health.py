"""The probes and the metrics page: liveness, readiness that follows the database
and its migrations, and a metrics page that a Prometheus parser reads and that counts
what was asked. This module runs its own MariaDB instance, since it stops it."""
import os
import subprocess
import tempfile

import pytest
from prometheus_client.parser import text_string_to_metric_families

from harness import SOURCE, MariaDB, free_port
from records import insert


@pytest.fixture(scope="module")
def own_mariadb():
    directory = tempfile.mkdtemp(prefix="tt-db-health-")
    subprocess.run([os.path.join(SOURCE, "scripts", "db"), "start", directory, str(free_port())], check=True)
    server = MariaDB(directory, owned=True)
    yield server
    server.stop()


@pytest.fixture(scope="module")
def health_db(own_mariadb):
    db = own_mariadb.create_database()
    insert(db, "teacher", name="Kkkk", surname="Llll", patronymic="Mmmm", id_classroom=1)
    yield db


def scrape(svc):
    """The metrics page as {family name: {(sample name, sorted labels): value}}."""
    reply = svc.get("/metrics")
    assert reply.status_code == 200
    assert reply.headers["Content-Type"].startswith("text/plain; version=0.0.4")
    families = {}
    for family in text_string_to_metric_families(reply.text):
        families[family.name] = {(s.name, tuple(sorted(s.labels.items()))): s.value for s in family.samples}
        families[family.name]["type"] = family.type
    return families


def sample(families, family, name, **labels):
    return families[family].get((name, tuple(sorted(labels.items()))), 0)


def test_readiness_follows_the_database_and_its_migrations(start_service, own_mariadb, health_db):
    svc = start_service(dsn=health_db.dsn)
    assert (svc.get("/livez").status_code, svc.get("/livez").text) == (200, "ok\n")
    assert (svc.get("/readyz").status_code, svc.get("/readyz").text) == (200, "ready\n")

    own_mariadb.pause()
    try:
        reply = svc.get("/readyz")
        assert reply.status_code == 503
        assert reply.text.startswith("not ready: database unreachable: ")
        assert svc.get("/livez").status_code == 200  # the process still serves
    finally:
        own_mariadb.resume()
    assert svc.get("/readyz").status_code == 200

    # A database that lost its newest migration record is not ready for this binary.
    newest = health_db.query("SELECT MAX(id) AS id FROM schemamigration")[0]["id"]
    name = health_db.query("SELECT name FROM schemamigration WHERE id = %s", (newest,))[0]["name"]
    health_db.query("DELETE FROM schemamigration WHERE id = %s", (newest,))
    try:
        reply = svc.get("/readyz")
        assert (reply.status_code, reply.text) == (
            503, f"not ready: database schema {newest - 1}, this service needs {newest}\n")
    finally:
        health_db.query("INSERT INTO schemamigration (id, name) VALUES (%s, %s)", (newest, name))
    assert svc.get("/readyz").status_code == 200


def test_a_database_unreachable_at_start_is_not_ready(start_service):
    svc = start_service(dsn=f"timetable:secret@tcp(127.0.0.1:{free_port()})/none"
                            "?parseTime=true&charset=utf8&loc=Local")
    assert svc.get("/livez").status_code == 200
    reply = svc.get("/readyz")
    assert (reply.status_code, reply.text) == (503, "not ready: database unreachable: sql: database is closed\n")


def test_metrics_parse_and_count_known_requests(start_service, health_db):
    svc = start_service(dsn=health_db.dsn)
    before = scrape(svc)
    for _ in range(3):
        assert svc.get("/api/teacher/").status_code == 200
    assert svc.get("/api/teacher").status_code == 301  # redirected: no pattern of its own
    assert svc.get("/no/such/page").status_code == 302  # the index page sends unknown paths on
    after = scrape(svc)

    def grew(family, name, **labels):
        return sample(after, family, name, **labels) - sample(before, family, name, **labels)

    requests_total = "timetable_http_requests"
    assert after[requests_total]["type"] == "counter"
    assert grew(requests_total, "timetable_http_requests_total",
                route="/api/teacher/", method="GET", status="200") == 3
    assert grew(requests_total, "timetable_http_requests_total", route="unmatched", method="GET", status="301") == 1
    # "/no/such/page" falls to the index page's subtree "/": counted under its pattern, not its path.
    assert grew(requests_total, "timetable_http_requests_total", route="/", method="GET", status="302") == 1
    assert not any("no/such" in str(key) for key in after[requests_total])

    latency = "timetable_http_request_duration_seconds"
    assert after[latency]["type"] == "histogram"
    assert grew(latency, latency + "_count", route="/api/teacher/") == 3
    assert grew(latency, latency + "_bucket", route="/api/teacher/", le="+Inf") == 3

    for gauge in ("timetable_http_open_connections", "timetable_db_pool_in_use", "timetable_db_pool_waiting",
                  "timetable_generations_running", "timetable_generations_queued"):
        assert after[gauge]["type"] == "gauge", gauge
    assert sample(after, "timetable_http_open_connections", "timetable_http_open_connections") >= 1
    [(build_name, build_labels)] = [k for k in after["timetable_build_info"] if k != "type"]
    assert dict(build_labels)["version"]


def test_database_errors_are_counted_by_number(start_service):
    svc = start_service(dsn=f"timetable:secret@tcp(127.0.0.1:{free_port()})/none"
                            "?parseTime=true&charset=utf8&loc=Local")
    before = scrape(svc)
    svc.get("/api/teacher/")
    after = scrape(svc)
    family = "timetable_db_errors"
    assert after[family]["type"] == "counter"
    grown = {dict(key[1])["code"]: value - before.get(family, {}).get(key, 0)
             for key, value in after[family].items() if key != "type"}
    # The handle closed at start-up answers every operation with the client's "closed" error, number 1.
    assert grown.get("1", 0) >= 1


@pytest.mark.parametrize("value", ["", "loopback", "open"])
def test_metrics_setting_values_start(start_service, health_db, value):
    svc = start_service(dsn=health_db.dsn, env={"TIMETABLE_METRICS": value})
    assert svc.get("/metrics").status_code == 200


def test_a_bad_metrics_setting_stops_the_start():
    from harness import SERVER, make_workdir
    env = dict(os.environ, TIMETABLE_METRICS="public")
    done = subprocess.run([SERVER, str(free_port())], cwd=make_workdir(), env=env, capture_output=True,
                          text=True, timeout=20)
    assert done.returncode == 2
    assert done.stderr == 'TIMETABLE_METRICS must be loopback or open, not "public"\n'
