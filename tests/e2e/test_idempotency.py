"""Writes a retry cannot double: Idempotency-Key on POST and PATCH under /api/."""
import json
import os
import threading
import time

import pytest

from harness import Service, make_workdir, parse_reply

TOKENS = {"office": "i-office-token-1", "dean": "i-dean-token-1"}


@pytest.fixture(scope="module")
def svc(database):
    workdir = make_workdir()
    with open(os.path.join(workdir, "tokens.json"), "w") as f:
        json.dump([{"Name": name, "Token": token} for name, token in TOKENS.items()], f)
    service = Service(dsn=database.dsn, workdir=workdir, env={"TIMETABLE_AUTH": "writes"})
    yield service
    service.stop()


def teacher_names(database):
    return [row["name"] for row in database.query("SELECT name FROM teacher ORDER BY id")]


def post_teacher(svc, key, name, token="office"):
    headers = {"Authorization": "Bearer " + TOKENS[token]}
    if key is not None:
        headers["Idempotency-Key"] = key
    return svc.request("POST", "/api/teacher/", headers=headers, data=json.dumps({"Name": name}).encode())


def test_a_repeat_gets_the_stored_reply_and_writes_nothing(svc, database):
    first = post_teacher(svc, "k-repeat-1", "Repeat")
    assert (first.status_code, first.content) == (200, b'{"Result":"added new teacher"}\n')
    assert "Idempotent-Replayed" not in first.headers
    again = post_teacher(svc, "k-repeat-1", "Repeat")
    assert (again.status_code, again.content) == (200, first.content)
    assert again.headers["Idempotent-Replayed"] == "true"
    assert again.headers["Content-Type"] == first.headers["Content-Type"]
    assert teacher_names(database).count("Repeat") == 1


def test_an_update_is_kept_by_its_key_too(svc, database):
    post_teacher(svc, None, "Before")
    [tid] = [r["id"] for r in database.query("SELECT id FROM teacher WHERE name = 'Before'")]
    headers = {"Authorization": "Bearer " + TOKENS["office"], "Idempotency-Key": "k-update-1"}
    body = json.dumps({"ID": tid, "Name": "After"}).encode()
    first = svc.request("PATCH", "/api/teacher/", headers=headers, data=body)
    database.query("UPDATE teacher SET name = 'Changed meanwhile' WHERE id = %s", (tid,))
    again = svc.request("UPDATE", "/api/teacher/", headers=headers, data=body)
    # PATCH and UPDATE are one write, but a repeat must be the same request: another method is another request.
    assert again.status_code == 422
    again = svc.request("PATCH", "/api/teacher/", headers=headers, data=body)
    assert (again.content, again.headers["Idempotent-Replayed"]) == (first.content, "true")
    assert teacher_names(database).count("Changed meanwhile") == 1  # not written again


def test_the_same_key_with_another_request_is_refused_before_anything(svc, database):
    assert post_teacher(svc, "k-other-1", "One").status_code == 200
    reply = post_teacher(svc, "k-other-1", "Two")
    assert (reply.status_code, reply.content) == (422, b'{"Error":"Idempotency-Key was used for another request"}\n')
    assert reply.headers["Content-Type"] == "application/json"
    assert "Two" not in teacher_names(database)


def test_keys_belong_to_their_token(svc, database):
    assert post_teacher(svc, "k-shared-1", "Office's", token="office").status_code == 200
    reply = post_teacher(svc, "k-shared-1", "Dean's", token="dean")
    assert reply.status_code == 200 and "Idempotent-Replayed" not in reply.headers
    assert {"Office's", "Dean's"} <= set(teacher_names(database))


@pytest.mark.parametrize("key", ["", "x" * 256, "tab\there", "ключ"])
def test_a_malformed_key_is_refused(svc, database, key):
    raw = ("POST /api/teacher/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
           f"Authorization: Bearer {TOKENS['office']}\r\n").encode() + b"Idempotency-Key: " + key.encode() + (
        b"\r\nContent-Length: 15\r\n\r\n{\"Name\":\"Bad\"}\n")
    status, _, body = parse_reply(svc.raw(raw))
    assert (status, body) == (400, b'{"Error":"bad Idempotency-Key: want 1 to 255 printable characters"}\n')
    assert "Bad" not in teacher_names(database)


def test_the_longest_key_is_taken(svc, database):
    assert post_teacher(svc, "k" * 255, "Longest").status_code == 200
    assert post_teacher(svc, "k" * 255, "Longest").headers["Idempotent-Replayed"] == "true"


def test_an_error_reply_is_not_kept_and_the_key_stays_free(svc, database):
    headers = {"Authorization": "Bearer " + TOKENS["office"], "Idempotency-Key": "k-error-1"}
    bad = svc.request("POST", "/api/teacher/", headers=headers, data=b"{not json")
    assert bad.content == b'{"Error":"error add new teacher"}\n'
    assert database.query("SELECT COUNT(*) AS n FROM idempotencykey WHERE scope LIKE %s", ("%k-error-1",))[0]["n"] == 0
    good = svc.request("POST", "/api/teacher/", headers=headers, data=b"{not json")
    assert "Idempotent-Replayed" not in good.headers


def test_a_repeat_while_the_first_runs_gets_409(svc, database):
    # The first request's transaction holds its key's row until it ends: stand in for it.
    scope = "6:office" + "k-running-1"
    with database.server.connect(database.name) as conn, conn.cursor() as cur:
        cur.execute("START TRANSACTION")
        cur.execute("INSERT INTO idempotencykey (scope, fingerprint, created) VALUES (%s, 'x', UNIX_TIMESTAMP())",
                    (scope,))
        reply = post_teacher(svc, "k-running-1", "Running")
        cur.execute("ROLLBACK")
    assert (reply.status_code, reply.content) == (
        409, b'{"Error":"a request with this Idempotency-Key is still running"}\n')
    assert "Running" not in teacher_names(database)


def test_an_expired_key_is_forgotten(svc, database):
    scope = "6:office" + "k-old-1"
    database.query("INSERT INTO idempotencykey (scope, fingerprint, created, status, body) "
                   "VALUES (%s, 'another request', UNIX_TIMESTAMP() - 90000, 200, 'old')", (scope,))
    reply = post_teacher(svc, "k-old-1", "Fresh")
    assert reply.status_code == 200 and "Idempotent-Replayed" not in reply.headers
    assert "Fresh" in teacher_names(database)
    assert database.query("SELECT body FROM idempotencykey WHERE scope = %s", (scope,))[0]["body"] != "old"


def test_the_write_and_its_stored_reply_commit_together(svc, database):
    # Storing the reply fails (the account may not update the table of keys): the write goes too.
    grant = "ON `{}`.`idempotencykey` TO 'timetable'@'127.0.0.1'".format(database.name)
    database.query("REVOKE UPDATE " + grant.replace(" TO ", " FROM "))
    try:
        reply = post_teacher(svc, "k-atomic-1", "Atomic")
    finally:
        database.query("GRANT UPDATE " + grant)
    assert (reply.status_code, reply.content) == (500, b'{"Error":"database error"}\n')
    assert "Atomic" not in teacher_names(database)
    # The retry runs afresh and is kept.
    assert post_teacher(svc, "k-atomic-1", "Atomic").status_code == 200
    assert teacher_names(database).count("Atomic") == 1


def test_concurrent_repeats_write_once(svc, database):
    replies = []

    def send():
        replies.append(post_teacher(svc, "k-race-1", "Race"))

    threads = [threading.Thread(target=send) for _ in range(6)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert teacher_names(database).count("Race") == 1
    assert {r.status_code for r in replies} <= {200, 409}
    assert [r.headers.get("Idempotent-Replayed") for r in replies if r.status_code == 200].count(None) == 1
