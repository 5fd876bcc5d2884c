-- wrk script: creates teachers, with the bearer token from the environment (TOKEN).
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.headers["Authorization"] = "Bearer " .. (os.getenv("TOKEN") or "")
wrk.body = '{"Name":"Нагрузка","IDClassroom":3,"Surname":"Тестов","Patronymic":"Петрович"}'
