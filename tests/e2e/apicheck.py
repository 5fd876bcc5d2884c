"""One API exchange and what it left on the console, sorted by kind of line."""
import json
import re

from harness import ESC, TIME

REQUEST_LINE = re.compile(rf"\[ {TIME} \]  {ESC}\[32m (\S*) {ESC}\[0m  request from  \S+  to  (.*)")
ERROR_LINE = re.compile(rf"\[ {TIME} \]  {ESC}\[31m Error: {ESC}\[0m (.*)")

EMPTY = object()  # the empty reply: status 200, no body


class Exchange:
    def __init__(self, response, console):
        self.response = response
        self.text = response.text
        self.body = EMPTY if self.text == "" else json.loads(self.text)
        self.requests = []  # (method, path) of each request report
        self.errors = []    # texts of the error reports
        self.plain = []     # every other console line
        for line in console.split("\n"):
            if not line:
                continue
            if m := REQUEST_LINE.fullmatch(line):
                self.requests.append((m.group(1), m.group(2)))
            elif m := ERROR_LINE.fullmatch(line):
                self.errors.append(m.group(1))
            else:
                self.plain.append(line)

    def report(self):
        """None, ("console", line) or ("showError", text): how a failure was reported."""
        assert len(self.plain) + len(self.errors) <= 1, (self.plain, self.errors)
        if self.plain:
            return ("console", self.plain[0])
        if self.errors:
            return ("showError", self.errors[0])
        return None


def exchange(service, method, path, data=None):
    """Sends one request; the console lines a handler writes are written before it replies."""
    mark = service.console_mark()
    response = service.request(method, path, data=data)
    assert response.status_code == 200, (method, path, response.status_code)
    return Exchange(response, service.console_since(mark, settle=0))


def error(message):
    return {"Error": message}


def result(message):
    return {"Result": message}


def check_report(ex, expected, case):
    """expected: None, "console" or "showError"; a report must name what was rejected."""
    got = ex.report()
    if expected is None:
        assert got is None, (case, got)
    else:
        assert got is not None and got[0] == expected, (case, got)
        assert got[1].strip(), (case, got)
