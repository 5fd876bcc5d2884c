"""Page handlers: their page sets, reports, and a broken template set."""
import os
import re
import time

import pytest

from harness import ESC, TIME, Service, make_workdir

# route → the files of its page set, the page first.
PAGE_SETS = {
    "/plan/": ["index.html", "nav.html", "head.html"],
    "/auth/": ["login.html", "head.html"],
    "/specialty/": ["specialty.html", "nav.html", "head.html"],
    "/bellschedule/": ["bellschedule.html", "nav.html", "head.html"],
    "/schedule/": ["schedule.html", "nav.html", "head.html"],
    "/api/": ["api.html"],
    "/subject/": ["subject.html", "nav.html", "head.html"],
    "/group/": ["group.html", "nav.html", "head.html"],
    "/groupcard/": ["groupcard.html", "nav.html", "head.html"],
    "/teachercard/": ["teacherscard.html", "nav.html", "head.html"],
    "/cycle/": ["cycle.html", "nav.html", "head.html"],
    "/teacher/": ["teacher.html", "nav.html", "head.html"],
    "/classroom/": ["classroom.html", "nav.html", "head.html"],
    "/audit/": ["audit.html", "nav.html", "head.html"],
}


def marked_workdir():
    """Templates that say which files made the page: each page includes the parts of its set."""
    workdir = make_workdir()
    html = os.path.join(workdir, "html")
    for name in os.listdir(html):
        os.remove(os.path.join(html, name))
    for files in PAGE_SETS.values():
        page, parts = files[0], files[1:]
        includes = "".join("{{> %s}}" % p[:-5] for p in parts)
        with open(os.path.join(html, page), "w") as f:
            f.write(f"<!DOCTYPE html><title>{page}</title>{includes}")
    for part in ("nav", "head"):
        with open(os.path.join(html, part + ".html"), "w") as f:
            f.write(f"[{part}]")
    return workdir


@pytest.fixture(scope="module")
def marked():
    svc = Service(workdir=marked_workdir())
    yield svc
    svc.stop()


@pytest.mark.parametrize("route,files", list(PAGE_SETS.items()))
def test_each_page_is_made_of_its_page_set(marked, route, files):
    reply = marked.get(route)
    assert reply.status_code == 200
    assert reply.headers["Content-Type"] == "text/html; charset=utf-8"
    parts = "".join(f"[{p[:-5]}]" for p in files[1:])
    assert reply.text == f"<!DOCTYPE html><title>{files[0]}</title>{parts}"


def test_a_page_request_is_reported_once_on_the_console_and_in_the_url_log(marked):
    mark = marked.console_mark()
    log_before = marked.log("Requests_URL.log")
    reply = marked.request("POST", "/plan/?x=1", data="ignored")
    assert reply.status_code == 200
    new = marked.console_since(mark).splitlines()
    pattern = (rf"\[ {TIME} \] {ESC}\[34m Request {ESC}\[0m from 127\.0\.0\.1:\d+  to  /plan/")
    assert len(new) == 1 and re.fullmatch(pattern, new[0]), new
    added = marked.log("Requests_URL.log")[len(log_before):]
    assert re.fullmatch(rf"\[{TIME}\] Request from 127\.0\.0\.1:\d+ to /plan/\n", added)


def test_other_paths_below_a_page_are_not_found_and_not_reported(marked):
    mark = marked.console_mark()
    for path in ("/plan/x", "/teacher/5", "/classroom/1", "/api/x"):
        reply = marked.get(path)
        assert (reply.status_code, reply.headers["Location"]) == (404, "/404Err")
    assert marked.console_since(mark) == ""


def test_a_changed_template_shows_on_the_next_request(marked):
    path = os.path.join(marked.workdir, "html", "cycle.html")
    with open(path, "w") as f:
        f.write("<!DOCTYPE html>changed {{> nav}}")
    assert marked.get("/cycle/").text == "<!DOCTYPE html>changed [nav]"


def test_a_broken_template_set_answers_500_and_other_pages_keep_working():
    workdir = marked_workdir()
    os.remove(os.path.join(workdir, "html", "nav.html"))
    with open(os.path.join(workdir, "html", "group.html"), "w") as f:
        f.write("{{#unclosed}}")
    svc = Service(workdir=workdir)
    try:
        mark = svc.console_mark()
        for route in ("/plan/", "/teacher/"):
            reply = svc.get(route)
            assert reply.status_code == 500
            assert reply.headers["Content-Type"] == "text/plain; charset=utf-8"
            assert reply.text.strip() == "500 Internal Server Error"
        assert svc.get("/auth/").status_code == 200
        assert svc.get("/api/").status_code == 200
        time.sleep(0.2)
        errors = svc.stderr()
        assert "html/nav.html" in errors and "127.0.0.1:" in errors
        # Only the two pages that loaded are reported.
        assert svc.console_since(mark).count("Request") == 2
        assert svc.get("/group/").status_code == 500
        assert "html/group.html" in svc.stderr()
    finally:
        svc.stop()


def test_the_shipped_pages_render(demo_database):
    svc = Service(dsn=demo_database.dsn)
    try:
        for route in PAGE_SETS:
            reply = svc.get(route)
            assert reply.status_code == 200, route
            assert reply.headers["Content-Type"] == "text/html; charset=utf-8", route
    finally:
        svc.stop()
