"""The audit trail: a record per create and update, in the write's transaction; the
listing with its filters and pages; undo, and the undo refused when the row changed."""
import json
import os

import pytest

from harness import Service, make_workdir

TOKENS = {"office": ("a-office-token-1", "editor"), "boss": ("a-boss-token-1", "admin")}


def auth(name):
    return {"Authorization": "Bearer " + TOKENS[name][0]}


@pytest.fixture(scope="module")
def svc(database):
    workdir = make_workdir()
    with open(os.path.join(workdir, "tokens.json"), "w") as f:
        json.dump([{"Name": n, "Token": t, "Role": role} for n, (t, role) in TOKENS.items()], f)
    service = Service(dsn=database.dsn, workdir=workdir, env={"TIMETABLE_AUTH": "writes"})
    yield service
    service.stop()


def write(svc, method, body, who="office", request_id=None):
    headers = auth(who)
    if request_id:
        headers["X-Request-Id"] = request_id
    reply = svc.request(method, "/api/teacher/", headers=headers, data=json.dumps(body).encode())
    assert reply.status_code == 200 and b"Error" not in reply.content, reply.content
    return reply


def trail(svc, query=""):
    reply = svc.get("/api/audit" + query, headers=auth("boss"))
    assert reply.status_code == 200, reply.content
    return reply.json()


def teacher_id(database, name):
    return database.query("SELECT id FROM teacher WHERE name = %s", (name,))[0]["id"]


def test_creates_and_updates_leave_records_with_the_row_before_and_after(svc, database):
    write(svc, "POST", {"Name": "Audited", "Surname": "S"}, request_id="req-create-1")
    tid = teacher_id(database, "Audited")
    write(svc, "PATCH", {"ID": tid, "Patronymic": "P"})
    write(svc, "PATCH", {"ID": tid, "Patronymic": "P"})  # changes nothing: no record
    records = trail(svc, f"?table=teacher&id={tid}")["Records"]
    assert [(r["Author"], r["Table"], r["Row"]) for r in records] == [("office", "teacher", tid)] * 2
    update, create = records  # newest first
    assert create["Before"] is None
    assert create["After"] == {"ID": tid, "Name": "Audited", "IDClassroom": 0, "Surname": "S", "Patronymic": ""}
    assert create["Request"] == "req-create-1"
    assert update["Before"] == create["After"]
    assert update["After"] == dict(create["After"], Patronymic="P")
    assert len(update["Request"]) == 16 and update["Undoes"] == 0
    assert update["Time"].endswith("Z") and update["ID"] > create["ID"]


def test_the_listing_filters_and_pages(svc, database):
    for k in range(5):
        write(svc, "POST", {"Name": f"Paged{k}"}, who="boss")
    mine = trail(svc, "?author=boss&limit=2")
    assert [r["After"]["Name"] for r in mine["Records"]] == ["Paged4", "Paged3"]
    more = trail(svc, f"?author=boss&limit=2&before={mine['Next']}")
    assert [r["After"]["Name"] for r in more["Records"]] == ["Paged2", "Paged1"]
    last = trail(svc, f"?author=boss&limit=5&before={more['Next']}")
    assert [r["After"]["Name"] for r in last["Records"]] == ["Paged0"] and last["Next"] == 0
    assert trail(svc, "?since=2999-01-01T00:00:00Z")["Records"] == []
    for query in ("?limit=0", "?limit=501", "?id=x", "?before=-1"):
        assert svc.get("/api/audit" + query, headers=auth("boss")).status_code == 400, query


def test_undo_restores_the_row_as_a_new_audited_write(svc, database):
    write(svc, "POST", {"Name": "Undo", "Surname": "Before"})
    tid = teacher_id(database, "Undo")
    write(svc, "PATCH", {"ID": tid, "Surname": "After", "Patronymic": "Added"})
    change = trail(svc, f"?table=teacher&id={tid}&limit=1")["Records"][0]
    reply = svc.request("POST", f"/api/audit/{change['ID']}/undo", headers=auth("boss"))
    assert reply.status_code == 200, reply.content
    # The empty field comes back empty too, not only the changed text.
    assert database.query("SELECT surname, patronymic FROM teacher WHERE id = %s", (tid,)) == [
        {"surname": "Before", "patronymic": ""}]
    undo = trail(svc, f"?table=teacher&id={tid}&limit=1")["Records"][0]
    assert reply.json() == {"Result": "undone", "Record": undo["ID"]}
    assert (undo["Undoes"], undo["Author"], undo["Before"], undo["After"]) == (
        change["ID"], "boss", change["After"], change["Before"])


def test_undo_refusals(svc, database):
    write(svc, "POST", {"Name": "Refused", "Surname": "One"})
    tid = teacher_id(database, "Refused")
    create = trail(svc, f"?table=teacher&id={tid}")["Records"][0]
    write(svc, "PATCH", {"ID": tid, "Surname": "Two"})
    first = trail(svc, f"?table=teacher&id={tid}&limit=1")["Records"][0]
    write(svc, "PATCH", {"ID": tid, "Surname": "Three"})
    second = trail(svc, f"?table=teacher&id={tid}&limit=1")["Records"][0]
    cases = [
        (first["ID"], 409, {"Error": f"the row changed since: audit record {second['ID']}"}),
        (create["ID"], 422, {"Error": "a creation cannot be undone: the service deletes no rows"}),
        (999999999, 404, {"Error": "no audit record 999999999"}),
    ]
    for record, status, body in cases:
        reply = svc.request("POST", f"/api/audit/{record}/undo", headers=auth("boss"))
        assert (reply.status_code, reply.json()) == (status, body), record
    database.query("UPDATE teacher SET surname = 'Outside' WHERE id = %s", (tid,))
    reply = svc.request("POST", f"/api/audit/{second['ID']}/undo", headers=auth("boss"))
    assert (reply.status_code, reply.json()) == (409, {"Error": "the row changed since, outside the audit trail"})
    assert database.query("SELECT surname FROM teacher WHERE id = %s", (tid,)) == [{"surname": "Outside"}]


def test_the_trail_and_undo_need_an_admin(svc, database):
    for method, path in (("GET", "/api/audit"), ("POST", "/api/audit/1/undo")):
        assert svc.request(method, path, headers=auth("office")).status_code == 403
        assert svc.request(method, path).status_code == 401


def test_a_write_whose_record_cannot_be_kept_is_not_kept_either(svc, database):
    grant = "ON `{}`.`auditrecord` {} 'timetable'@'127.0.0.1'"
    database.query("REVOKE INSERT " + grant.format(database.name, "FROM"))
    try:
        reply = svc.request("POST", "/api/teacher/", headers=auth("office"), data=b'{"Name":"Unrecorded"}')
    finally:
        database.query("GRANT INSERT " + grant.format(database.name, "TO"))
    assert reply.content == b'{"Error":"error add new teacher"}\n'
    assert database.query("SELECT COUNT(*) AS n FROM teacher WHERE name = 'Unrecorded'")[0]["n"] == 0


def test_the_trail_can_be_turned_off(database, start_service):
    quiet = start_service(dsn=database.dsn, env={"TIMETABLE_AUDIT": "off"})
    before = database.query("SELECT COUNT(*) AS n FROM auditrecord")[0]["n"]
    assert quiet.request("POST", "/api/teacher/", data=b'{"Name":"Quiet"}').status_code == 200
    assert database.query("SELECT COUNT(*) AS n FROM auditrecord")[0]["n"] == before
