/*
 * Routes a request to the handler registered for its exact path or, failing that, for the longest
 * subtree pattern ending at one of its slashes. Before matching, serve redirects with 301 to the
 * cleaned path, or to the path with a slash added when only the subtree form is registered.
 * patternOf makes the same choices, so it names only the pattern that would actually run.
 */
#include "http/mux.hpp"

#include "http/error_reply.hpp"
#include "http/path.hpp"
#include "http/redirect.hpp"
#include "http/url.hpp"

namespace http {

void ServeMux::handle(std::string pattern, Handler handler) {
    // Empty patterns and empty handlers are ignored; registering a pattern again replaces its
    // handler.
    if (pattern.empty() || !handler) return;
    if (pattern.back() == '/') subtrees_[std::move(pattern)] = std::move(handler);
    else exact_[std::move(pattern)] = std::move(handler);
}

const Handler* ServeMux::match(std::string_view path) const {
    const Entry* entry = matchEntry(path);
    return entry ? &entry->second : nullptr;
}

const ServeMux::Entry* ServeMux::matchEntry(std::string_view path) const {
    if (auto it = exact_.find(path); it != exact_.end()) return &*it;
    // The longest subtree first: cut the path after each of its slashes,
    // from the last one back to the first.
    std::size_t end = path.size();
    // For "/a/b/c" the candidates are "/a/b/", "/a/" and "/" in that order; a path with no slash
    // tries none.
    while (end > 0) {
        std::size_t slash = path.rfind('/', end - 1);
        if (slash == std::string_view::npos) break;
        if (auto it = subtrees_.find(path.substr(0, slash + 1)); it != subtrees_.end()) {
            return &*it;
        }
        end = slash;
    }
    return nullptr;
}

// "/tree" when only the subtree "/tree/" is registered.
bool ServeMux::wantsSlash(std::string_view path) const {
    if (path.empty() || path.back() == '/') return false;
    if (exact_.contains(path)) return false;
    std::string withSlash(path);
    withSlash.push_back('/');
    return subtrees_.contains(withSlash);
}

std::string_view ServeMux::patternOf(const Request& r) const {
    if (r.target == "*" || wantsSlash(r.path) || cleanPath(r.path) != r.path) return {};
    const Entry* entry = matchEntry(r.path);
    return entry ? std::string_view(entry->first) : std::string_view();
}

void ServeMux::serve(ResponseWriter& w, const Request& r) const {
    if (r.target == "*") {
        w.setHeader("Connection", "close");
        w.writeHeader(400);
        return;
    }
    std::string clean = cleanPath(r.path);
    // Checked on the cleaned path first, so "/tree/../tree" goes straight to "/tree/" in one
    // redirect, with the query carried over.
    if (wantsSlash(clean)) {
        clean.push_back('/');
        redirect(w, r, urlFromPath(clean, r.rawQuery), 301);
        return;
    }
    if (clean != r.path) {
        redirect(w, r, urlFromPath(clean, r.rawQuery), 301);
        return;
    }
    if (const Handler* h = match(r.path)) {
        (*h)(w, r);
        return;
    }
    notFound(w);
}

}  // namespace http
