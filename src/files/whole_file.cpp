#include "files/whole_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace files {
namespace {

// Closes the descriptor on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

boost::system::result<std::string, std::string> failure(const char* op, const std::string& file) {
    return boost::system::result<std::string, std::string>(boost::system::in_place_error,
                                                           std::string(op) + " " + file + ": " + std::strerror(errno));
}

}  // namespace

boost::system::result<std::string, std::string> readWholeFile(const std::string& file) {
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return failure("open", file);
    std::string text;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failure("read", file);
        }
        if (n == 0) return {boost::system::in_place_value, std::move(text)};
        text.append(buf, static_cast<std::size_t>(n));
    }
}

}  // namespace files
