"""A column that no record describes, added by a database administrator while the
service runs (after its reads were prepared), changes nothing in the replies."""
import json

from apicheck import exchange, result
from records import insert, rows

# Per table: the reads of it, each answered before and after the column is added.
READS = {
    "building": ["/api/building/", "/api/building/1", "/api/building/2"],
    "teacher": ["/api/teacher/", "/api/teacher/1", "/api/getteachers"],
    "classroom": ["/api/classroom/", "/api/classroom/1", "/api/classroom/name/214", "/api/classroom/computer"],
}


def test_reads_and_writes_ignore_an_added_column(mariadb, database, service):
    insert(database, "building", address="Ленина, 1")
    insert(database, "teacher", name="Kkkk", surname="Llll", patronymic="Mmmm", id_classroom=1)
    insert(database, "classroom", name="214", iscomputer=1, id_building=1, placequantity=30)
    before = {path: exchange(service, "GET", path).body for paths in READS.values() for path in paths}
    assert before["/api/building/1"]["Address"] == "Ленина, 1"

    with mariadb.connect(database.name) as conn, conn.cursor() as cur:
        for table in READS:
            cur.execute(f"ALTER TABLE `{table}` ADD COLUMN `note` VARCHAR(20) DEFAULT 'n'")

    for path, body in before.items():
        assert exchange(service, "GET", path).body == body, path
    # Writes name their columns too; the new column takes its default.
    assert exchange(service, "POST", "/api/teacher/", json.dumps({"Name": "New"})).body == result("added new teacher")
    assert exchange(service, "PATCH", "/api/teacher/",
                    json.dumps({"ID": 1, "Surname": "S"})).body == result("updated teacher")
    assert [t["Surname"] for t in rows(database, "teacher")] == ["S", ""]
    assert database.query("SELECT note FROM teacher ORDER BY id") == [{"note": "n"}, {"note": "n"}]
