-- wrk script: creates teachers.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.body = '{"Name":"Нагрузка","IDClassroom":3,"Surname":"Тестов","Patronymic":"Петрович"}'
