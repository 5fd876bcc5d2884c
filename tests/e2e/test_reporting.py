"""Console and log-file lines of API requests and reported errors."""
import os
import re

import pytest

from harness import ESC, TIME, Service


@pytest.fixture
def svc(database):
    service = Service(dsn=database.dsn)
    yield service
    service.stop()


def test_an_api_request_line_and_its_log_line(svc):
    mark = svc.console_mark()
    svc.get("/api/teacher/?x=1")
    new = svc.console_since(mark).splitlines()
    assert re.fullmatch(rf"\[ {TIME} \]  {ESC}\[32m GET {ESC}\[0m  request from  127\.0\.0\.1:\d+  to  /api/teacher/",
                        new[0]), new
    assert re.fullmatch(r"\[(1[0-2]|[1-9]):[0-5]\d[AP]M\] GET request from 127\.0\.0\.1:\d+ to /api/teacher/\n",
                        svc.log("Requests_API.log"))


def test_the_method_is_reported_as_sent(svc):
    for method in ("UPDATE", "get", "DELETE"):
        svc.raw(f"{method} /api/teacher/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode())
    log = svc.log("Requests_API.log")
    assert [line.split("] ")[1].split(" ")[0] for line in log.splitlines()] == ["UPDATE", "get", "DELETE"]


def test_control_bytes_in_a_path_cannot_forge_lines(svc):
    mark = svc.console_mark()
    svc.raw(b"GET /api/teacher/%0A[12:00]%20forged%1B[31m HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
    new = svc.console_since(mark)
    assert "\x1b[31m" not in new.replace(f"{ESC}[31m Error:", "")
    assert "/api/teacher/%0A[12:00] forged%1B[31m" in new
    log = svc.log("Requests_API.log").splitlines()
    assert len(log) == 1 and log[0].endswith("/api/teacher/%0A[12:00] forged%1B[31m")


def test_a_reported_error_goes_to_the_console_and_the_error_log(svc):
    mark = svc.console_mark()
    svc.get("/api/classroom/abc")
    errors = [line for line in svc.console_since(mark).splitlines() if "Error:" in line]
    assert len(errors) == 1
    assert re.fullmatch(rf"\[ {TIME} \]  {ESC}\[31m Error: {ESC}\[0m \S.*", errors[0])
    text = errors[0].split(f"{ESC}[0m ", 1)[1]
    assert svc.log("error.log") == f"[{errors[0][2:7]}] Error:{text}\n"


def test_removed_log_files_are_not_made_again(svc):
    for name in ("Requests_API.log", "Requests_URL.log", "error.log"):
        os.remove(os.path.join(svc.workdir, "log", name))
    mark = svc.console_mark()
    svc.get("/api/teacher/")
    svc.get("/plan/")
    svc.get("/api/classroom/abc")
    new = svc.console_since(mark).splitlines()
    assert any(re.fullmatch(rf"\[ {TIME} \] Error writing to API log file", line) for line in new)
    assert any(re.fullmatch(rf"\[ {TIME} \] Error writing to URL log file", line) for line in new)
    errors = [line for line in new if "Error: " in line]
    assert len(errors) == 2 and errors[0] == errors[1]
    assert os.listdir(os.path.join(svc.workdir, "log")) == []


def test_long_paths_and_rejected_values_are_cut_everywhere(svc):
    tail = "Ж" * 600 + "y" * 900_000  # the cut falls among two-byte characters
    svc.get("/api/classroom/" + tail)
    svc.get("/plan/" + "z" * 5000)
    marker = re.compile(r"\.\.\.\[cut: \d+ bytes\]")
    for text in (svc.console(), svc.log("Requests_API.log"), svc.log("Requests_URL.log"), svc.log("error.log")):
        assert len(text) < 20_000
        assert "y" * 3000 not in text and "z" * 3000 not in text
    for name in ("Requests_API.log", "error.log"):
        lines = svc.log(name).splitlines()
        assert lines and all(marker.search(line) for line in lines), name
        assert "\ufffd" not in svc.log(name)


def test_log_files_are_not_world_readable(svc):
    for name in ("Requests_API.log", "Requests_URL.log", "error.log"):
        assert os.stat(os.path.join(svc.workdir, "log", name)).st_mode & 0o777 == 0o640
