/*
 * Reads a file to its end in 16 KiB chunks, appending each to one string and retrying reads
 * interrupted by a signal. Failures name the step and carry strerror of errno.
 */
#include "files/whole_file.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "files/file_handle.hpp"

namespace files {
namespace {

text::Result<std::string> failure(const char* op, const std::string& file) {
    return text::fail<std::string>(std::string(op) + " " + file + ": " + std::strerror(errno));
}

}  // namespace

text::Result<std::string> readWholeFile(const std::string& file) {
    const FileHandle fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return failure("open", file);
    std::string text;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failure("read", file);
        }
        // A zero-length read means end of file, and the collected text is moved into the result.
        if (n == 0) return {boost::system::in_place_value, std::move(text)};
        text.append(buf, static_cast<std::size_t>(n));
    }
}

}  // namespace files
