"""The request multiplexer's redirects and the site-wide redirect replies."""
import pytest

from harness import Service, make_workdir, parse_reply


@pytest.fixture(scope="module")
def svc():
    service = Service(env={"TIMETABLE_BOARD_URL": "http://board.example:8090"})
    yield service
    service.stop()


def raw_get(svc, target, method="GET"):
    return parse_reply(svc.raw(f"{method} {target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"
                                 .encode()))


@pytest.mark.parametrize("path", ["/plan", "/static", "/api", "/test", "/auth", "/teachercard"])
def test_a_subtree_without_its_slash_is_redirected_to_it(svc, path):
    status, headers, body = raw_get(svc, path)
    assert status == 301
    assert headers["location"] == path + "/"
    assert headers["content-type"] == "text/html; charset=utf-8"
    assert body == f'<a href="{path}/">Moved Permanently</a>.\n\n'.encode()


@pytest.mark.parametrize("target,location", [
    ("//plan/", "/plan/"),
    ("/x/../plan/", "/plan/"),
    ("/plan/./", "/plan/"),
    ("/plan?x=1&y=%20", "/plan/?x=1&y=%20"),
    ("/x/../plan/?q=1", "/plan/?q=1"),
])
def test_unclean_paths_and_queries(svc, target, location):
    status, headers, _ = raw_get(svc, target)
    assert (status, headers["location"]) == (301, location)


def test_the_redirect_reply_by_method(svc):
    status, headers, body = raw_get(svc, "/plan", "HEAD")
    assert (status, headers["content-type"], body) == (301, "text/html; charset=utf-8", b"")
    status, headers, body = raw_get(svc, "/plan", "POST")
    assert (status, headers["location"], body) == (301, "/plan/", b"")
    assert "content-type" not in headers


@pytest.mark.parametrize("path", ["/", "/anything", "/404Err", "/favicon.ico", "/wekan/", "/plan2"])
def test_paths_no_route_takes_go_to_the_plan_page(svc, path):
    status, headers, body = raw_get(svc, path)
    assert (status, headers["location"]) == (302, "/plan/")
    assert body == b'<a href="/plan/">Found</a>.\n\n'


@pytest.mark.parametrize("path", ["/api/logs/", "/api/nothing", "/api/schedule/generate/", "/plan/x",
                                  "/teacher/5", "/classroom/5", "/auth/x", "/api/x/y"])
def test_not_found_redirect(svc, path):
    status, headers, body = raw_get(svc, path)
    assert (status, headers["location"]) == (404, "/404Err")
    assert body == b'<a href="/404Err">Not Found</a>.\n\n'


def test_the_board_redirect(svc):
    status, headers, _ = raw_get(svc, "/wekan")
    assert (status, headers["location"]) == (301, "http://board.example:8090")


def test_without_a_board_address_the_board_route_is_not_found():
    svc = Service(workdir=make_workdir())
    try:
        status, headers, _ = raw_get(svc, "/wekan")
        assert (status, headers["location"]) == (404, "/404Err")
    finally:
        svc.stop()


def test_malformed_requests_get_400_and_reach_no_handler(svc):
    mark = svc.console_mark()
    for raw in (b"GARBAGE\r\n\r\n", b"GET /plan/%zz HTTP/1.1\r\nHost: x\r\n\r\n"):
        reply = svc.raw(raw)
        assert reply.startswith(b"HTTP/1.1 400"), reply[:60]
    assert "Request" not in svc.console_since(mark)
