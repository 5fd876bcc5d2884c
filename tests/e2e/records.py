"""The JSON form of the tables' rows, to state expected replies from what the database holds."""

# JSON member (in declaration order) and column, per table.
FIELDS = {
    "attestation": [("ID", "id"), ("Name", "name"), ("Shortname", "shortname")],
    "building": [("ID", "id"), ("Address", "address")],
    "classroom": [("ID", "id"), ("Placequantity", "placequantity"), ("Iscomputer", "iscomputer"),
                  ("IDBuilding", "id_building"), ("Name", "name")],
    "cycle": [("ID", "id"), ("Name", "name"), ("Shortname", "shortname")],
    "group": [("ID", "id"), ("IDSpecialty", "id_specialty"), ("Year", "year"), ("IDTeacher", "id_teacher"),
              ("Groupnumber", "groupnumber"), ("Studentsquantity", "studentsquantity")],
    "lesson": [("ID", "id"), ("Timestart", "timestart"), ("Timeend", "timeend")],
    "professionalmodule": [("ID", "id"), ("Name", "name"), ("Shortname", "shortname"), ("IDCycle", "id_cycle")],
    "schedule": [("ID", "id"), ("IsShort", "is_short"), ("IDGroup", "id_group"), ("IsEvenWeek", "is_even_week"),
                 ("Weekday", "weekday")],
    "scheduleofgroup": [("ID", "id"), ("IDSubject", "id_subject"), ("IDGroup", "id_group"),
                        ("IDSchedule", "id_schedule"), ("IDLessonnumber", "id_lessonnumber"),
                        ("IDClassroom", "id_classroom")],
    "semester": [("ID", "id"), ("Weeksquantity", "weeksquantity")],
    "specialty": [("ID", "id"), ("Code", "code"), ("Name", "name"), ("IDDuration", "id_duration")],
    "studyplan": [("ID", "id"), ("IDSpecialty", "id_specialty")],
    "subject": [("ID", "id"), ("Name", "name"), ("Shortname", "shortname"),
                ("ID_professionalmodule", "id_professionalmodule"), ("IDStype", "id_stype")],
    "subjectofplan": [("ID", "id"), ("IDPlan", "id_plan"), ("IDSubject", "id_subject"),
                      ("Hoursquantitytotal", "hoursquantitytotal")],
    "subjecttype": [("ID", "id"), ("Name", "name")],
    "teacher": [("ID", "id"), ("Name", "name"), ("IDClassroom", "id_classroom"), ("Surname", "surname"),
                ("Patronymic", "patronymic")],
}
FLAGS = {"Iscomputer", "IsShort", "IsEvenWeek"}
TEXTS = {"Name", "Shortname", "Address", "Timestart", "Timeend", "Groupnumber", "Weekday", "Code", "Surname",
         "Patronymic"}


def as_json(table, row):
    return {member: (bool(row[column]) if member in FLAGS else row[column]) for member, column in FIELDS[table]}


def zero(table):
    return {member: False if member in FLAGS else "" if member in TEXTS else 0 for member, _ in FIELDS[table]}


def rows(database, table, where="", args=None):
    found = database.query(f"SELECT * FROM `{table}` {where} ORDER BY id", args)
    return [as_json(table, r) for r in found]


def row(database, table, key):
    found = rows(database, table, "WHERE id = %s", (key,))
    return found[0] if found else zero(table)


def insert(database, table, **values):
    columns = ", ".join(f"`{c}`" for c in values)
    marks = ", ".join(["%s"] * len(values))
    database.query(f"INSERT INTO `{table}` ({columns}) VALUES ({marks})", tuple(values.values()))
