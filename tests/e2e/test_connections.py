"""Connection deadlines and the connection cap, with small settings."""
import os
import re
import resource
import socket
import subprocess
import time

import pytest

from harness import SERVER, Service, free_port, make_workdir

BIG_FILE = 32 << 20  # larger than what the socket buffers of both sides hold


@pytest.fixture(scope="module")
def svc():
    workdir = make_workdir()
    with open(os.path.join(workdir, "static", "big.bin"), "wb") as f:
        f.write(b"x" * BIG_FILE)
    service = Service(workdir=workdir, env={
        "TIMETABLE_HEADER_TIMEOUT": "1",
        "TIMETABLE_BODY_TIMEOUT": "1",
        "TIMETABLE_IDLE_TIMEOUT": "1",
        "TIMETABLE_WRITE_TIMEOUT": "1",
    })
    yield service
    service.stop()


def connect(svc, receive_buffer=None):
    s = socket.socket()
    if receive_buffer:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
    s.connect(("127.0.0.1", svc.port))
    return s


def read_reply(s):
    """One reply of a kept-alive connection: status line and body, by Content-Length."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = s.recv(65536)
        assert chunk, "the connection closed before a reply"
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    length = int(re.search(rb"\r\nContent-Length: (\d+)", head).group(1))
    while len(body) < length:
        body += s.recv(65536)
    return head.split(b"\r\n")[0], body


def closed_by_server(s, limit=20):
    """Waits for the server to close; what it sent meanwhile, or None if it never did."""
    s.settimeout(limit)
    received = b""
    try:
        while True:
            chunk = s.recv(65536)
            if not chunk:
                return received
            received += chunk
    except ConnectionResetError:
        return received
    except socket.timeout:
        return None


def records_about(svc, s):
    address = "127.0.0.1:%d" % s.getsockname()[1]
    return [line for line in svc.stderr().splitlines() if address + ":" in line]


def wait_for_record(svc, s, limit=20):
    deadline = time.time() + limit
    while time.time() < deadline and not records_about(svc, s):
        time.sleep(0.1)
    return records_about(svc, s)


def trickle(svc, start, byte):
    """Sends `start`, then a byte every 0.2 s: never done within a 1 s deadline."""
    s = connect(svc)
    s.sendall(start)
    s.settimeout(0.2)
    for _ in range(100):
        try:
            s.sendall(byte)
            if s.recv(65536) == b"":
                return s, b""
        except socket.timeout:
            continue
        except (BrokenPipeError, ConnectionResetError):
            return s, b""
    return s, None


def slow_headers(svc):
    return trickle(svc, b"GET /plan/ HTTP/1.1\r\nHost: x\r\nX-Slow: ", b"a")


def slow_body(svc):
    return trickle(svc, b"POST /api/teacher/ HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{", b" ")




def silent_connection(svc):
    s = connect(svc)
    return s, closed_by_server(s)


def idle_keep_alive(svc):
    s = connect(svc)
    for _ in range(2):  # kept alive while requests come within the idle deadline
        s.sendall(b"GET /plan/ HTTP/1.1\r\nHost: x\r\n\r\n")
        status, _ = read_reply(s)
        assert status == b"HTTP/1.1 200 OK"
        time.sleep(0.3)
    return s, closed_by_server(s)


def slow_reader(svc):
    s = connect(svc, receive_buffer=4096)
    s.sendall(b"GET /static/big.bin HTTP/1.1\r\nHost: x\r\n\r\n")
    wait_for_record(svc, s)  # reads nothing until the server gave up
    return s, closed_by_server(s)


@pytest.mark.parametrize("client,records,what", [
    (slow_headers, 1, "request headers not received within 1s"),
    (slow_body, 1, "request body not received within 1s"),
    (silent_connection, 0, None),
    (idle_keep_alive, 0, None),
    (slow_reader, 1, "reply not taken within 1s"),
])
def test_a_client_that_misses_a_deadline_is_disconnected(svc, client, records, what):
    s, received = client(svc)
    with s:
        assert received is not None, "the connection was never closed"
        if client is slow_reader:
            assert len(received) < BIG_FILE
        else:
            assert received == b""
        time.sleep(0.2)
        found = records_about(svc, s)
        assert len(found) == records, found
        if what:
            assert what in found[0]


def test_connections_over_the_cap_get_503_and_are_closed(start_service):
    svc = start_service(env={"TIMETABLE_MAX_CONNECTIONS": "2"})
    held = []
    for _ in range(100):  # two served connections, once the start-up probe has gone
        s = connect(svc)
        s.sendall(b"GET /plan/ HTTP/1.1\r\nHost: x\r\n\r\n")
        if read_reply(s)[0] == b"HTTP/1.1 200 OK":
            held.append(s)
            if len(held) == 2:
                break
        else:
            s.close()
            time.sleep(0.1)
    assert len(held) == 2

    with connect(svc) as extra:
        extra.sendall(b"GET /plan/ HTTP/1.1\r\nHost: x\r\n\r\n")
        reply = closed_by_server(extra)
    assert reply is not None, "the connection over the cap was left hanging"
    assert reply.startswith(b"HTTP/1.1 503 Service Unavailable\r\n")
    assert re.search(rb"\r\nRetry-After: \d+\r\n", reply)

    held.pop().close()  # a place comes free
    for _ in range(100):
        with connect(svc) as s:
            s.sendall(b"GET /plan/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
            reply = closed_by_server(s)
        if reply and reply.startswith(b"HTTP/1.1 200"):
            break
        time.sleep(0.1)
    assert reply.startswith(b"HTTP/1.1 200 OK")
    held[0].close()


@pytest.mark.parametrize("name", ["TIMETABLE_HEADER_TIMEOUT", "TIMETABLE_BODY_TIMEOUT", "TIMETABLE_IDLE_TIMEOUT",
                                  "TIMETABLE_WRITE_TIMEOUT", "TIMETABLE_MAX_CONNECTIONS"])
@pytest.mark.parametrize("value", ["abc", "0", "-5", "1.5", "10s", "99999999999"])
def test_a_bad_setting_stops_the_start_with_a_message(name, value):
    proc = subprocess.run([SERVER, str(free_port())], cwd=make_workdir(), capture_output=True, timeout=30,
                          env={**{k: v for k, v in os.environ.items() if k != "TIMETABLE_DSN"}, name: value})
    assert proc.returncode == 2
    assert proc.stdout == b""  # nothing else of the start happened
    message = proc.stderr.decode()
    assert name in message and "whole number" in message


def test_the_descriptor_limit_is_raised_to_the_hard_limit():
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if hard <= 256:
        pytest.skip("the hard descriptor limit is too low to lower the soft one")
    port = free_port()
    proc = subprocess.Popen([SERVER, str(port)], cwd=make_workdir(), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL,
                            env={k: v for k, v in os.environ.items() if k != "TIMETABLE_DSN"},
                            preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (256, hard)))
    try:
        for _ in range(200):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
                break
            except OSError:
                time.sleep(0.05)
        with open(f"/proc/{proc.pid}/limits") as f:
            row = next(line for line in f if line.startswith("Max open files"))
        assert row.split()[3:5] == [str(hard), str(hard)]
    finally:
        proc.kill()
        proc.wait()
