"""Start-up: console lines, log files, database setting and the exit paths."""
import os
import re
import socket
import subprocess

import pytest

from harness import SERVER, TIME, Service, free_port, lines, make_workdir


def test_console_lines_of_a_start_with_a_database(database):
    svc = Service(dsn=database.dsn)
    try:
        out = lines(svc.console())
        assert re.fullmatch(rf"\[ {TIME} \] API log file can be found at log/Requests_API.log", out[0])
        assert re.fullmatch(rf"\[ {TIME} \] URL log file can be found at log/Requests_URL.log", out[1])
        assert re.fullmatch(rf"\[ {TIME} \] Error log file can be found at log/error.log", out[2])
        assert re.fullmatch(rf"\[ {TIME} \]  Server is listening", out[3])
        assert out[4] == str(svc.port)
    finally:
        svc.stop()


@pytest.mark.parametrize("dsn", [None, "", "not a data source name",
                                 "timetable:wrong@tcp(127.0.0.1:1)/timetable"])
def test_an_unusable_database_is_reported_and_the_service_serves_on(dsn):
    svc = Service(dsn=dsn)
    try:
        out = lines(svc.console())
        # The database's error stands alone on the first line, before the log lines.
        assert not out[0].startswith("[")
        assert "API log file can be found" in out[1]
        assert svc.get("/plan/").status_code in (200, 500)
        assert svc.get("/").status_code == 302
    finally:
        svc.stop()


def test_the_password_never_appears_on_the_console():
    secret = "Pa55-w0rd-that-must-stay-hidden"
    svc = Service(dsn=f"timetable:{secret}@tcp(127.0.0.1:{free_port()})/timetable?charset=utf8mb4")
    try:
        assert secret not in svc.console() + svc.stderr()
    finally:
        svc.stop()


def test_each_start_empties_the_log_files():
    workdir = make_workdir()
    for name in ("Requests_API.log", "Requests_URL.log", "error.log"):
        with open(os.path.join(workdir, "log", name), "w") as f:
            f.write("old line\n")
    svc = Service(workdir=workdir)
    try:
        for name in ("Requests_API.log", "Requests_URL.log", "error.log"):
            assert svc.log(name) == ""
    finally:
        svc.stop()


def run_to_exit(args, workdir):
    proc = subprocess.run([SERVER] + args, cwd=workdir, capture_output=True, timeout=30,
                          env={k: v for k, v in os.environ.items() if k != "TIMETABLE_DSN"})
    return proc.returncode, proc.stdout.decode(), proc.stderr.decode()


def test_without_a_log_folder_the_service_stops_before_listening():
    code, out, _ = run_to_exit([str(free_port())], make_workdir(with_logdir=False))
    assert code == 1
    assert lines(out)[-1] == "api log file not created"
    assert "Server is listening" not in out


def test_without_a_port_argument_a_usage_line_and_exit_status_2():
    workdir = make_workdir()
    code, out, err = run_to_exit([], workdir)
    assert code == 2
    assert "usage" in err.lower()
    # The log files were created before the port argument was read.
    assert os.path.exists(os.path.join(workdir, "log", "error.log"))
    assert "Server is listening" not in out


@pytest.mark.parametrize("port", ["taken", "notaport", "70000"])
def test_a_failure_to_listen_exits_with_status_1_and_a_reason(port):
    with socket.socket() as busy:
        busy.bind(("0.0.0.0", 0))
        busy.listen()
        if port == "taken":
            port = str(busy.getsockname()[1])
        code, out, err = run_to_exit([port], make_workdir())
    assert code == 1
    assert lines(out)[-1] == port
    assert err.strip() != ""


@pytest.mark.parametrize("name,value", [("TIMETABLE_DB_TIMEOUT", "0"), ("TIMETABLE_DB_POOL_WAIT", "ten"),
                                        ("TIMETABLE_READ_YOUR_WRITES", "3601")])
def test_a_bad_database_limit_stops_the_start(name, value):
    svc = Service(workdir=make_workdir(), env={name: value}, wait=False)
    assert svc.proc.wait(timeout=20) == 2
    assert name in svc.stderr()
    svc.stop()
