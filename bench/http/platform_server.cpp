// A stand-in for the service while its route table is not there yet: the same
// HTTP platform with a static route, a page and the root redirect, so the load
// script can measure the platform on its own.
#include <cstdio>
#include <string>

#include "http/file_server.hpp"
#include "http/mux.hpp"
#include "http/redirect.hpp"
#include "http/server.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: platform-server PORT\n");
        return 2;
    }
    std::string page = "<!doctype html>\n<html><head><title>plan</title></head><body>\n";
    for (int i = 0; i < 40; ++i) page += "<div class=\"row\">lesson " + std::to_string(i) + "</div>\n";
    page += "</body></html>\n";

    http::ServeMux mux;
    mux.handle("/static/", [](http::ResponseWriter& w, const http::Request& r) {
        http::Request rest = r;
        rest.path = r.path.substr(std::string_view("/static/").size());
        http::serveTree(w, rest, "static");
    });
    mux.handle("/plan/", [&page](http::ResponseWriter& w, const http::Request&) { w.write(page); });
    mux.handle("/", [](http::ResponseWriter& w, const http::Request& r) { http::redirect(w, r, "/plan/", 302); });
    const auto served = http::listenAndServe(std::string(":") + argv[1],
                                             [&mux](http::ResponseWriter& w, const http::Request& r) {
                                                 mux.serve(w, r);
                                             });
    if (!served) std::fprintf(stderr, "%s\n", served.error().c_str());
    return 1;
}
