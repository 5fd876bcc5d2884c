/*
 * Replaces a file's content so that readers see the old bytes or the new. replaceFile writes a
 * temporary file beside the target, sets its mode, flushes it and renames it over the target.
 * replaceWithTemporary does the last three steps for a temporary file that was written elsewhere.
 * Targets that exist but are not regular files go to writeInPlace instead. Each failure returns a
 * message with the file name and the errno text, and once the temporary file exists it is unlinked
 * on every failure path.
 */
#include "files/replace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/file_handle.hpp"

namespace files {

bool writeAll(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Without this, a zero-byte write would leave errno from some earlier call; EIO gives
            // the caller a real reason.
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

text::Result<void> failure(const std::string& file, const char* what, int err) {
    return ::text::fail(file + ": " + what + ": " + std::strerror(err));
}

text::Result<void> writeInPlace(const std::string& file, std::string_view text) {
    FileHandle fd(::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (fd.get() < 0) return failure(file, "cannot open", errno);
    if (!writeAll(fd.get(), text)) return failure(file, "cannot write", errno);
    if (fd.close() != 0) return failure(file, "cannot close", errno);
    return {};
}

// Renames `tmp` over `file`, removing `tmp` when that fails.
text::Result<void> renameOver(const std::string& tmp, const std::string& file) {
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        // Saved before unlink, which may overwrite errno.
        const int err = errno;
        ::unlink(tmp.c_str());
        return failure(file, "cannot replace", err);
    }
    return {};
}

}  // namespace

text::Result<void> replaceFile(const std::string& file, std::string_view text) {
    struct stat st {};
    // When stat fails, for example because the file does not exist yet, the temporary route is
    // taken and rename creates the name.
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return writeInPlace(file, text);

    // mkstemp replaces the six X's in place. The suffix keeps the temporary file in the target's
    // folder, so the rename stays on one filesystem.
    std::string tmp = file + ".XXXXXX";
    FileHandle fd(::mkstemp(tmp.data()));
    if (fd.get() < 0) return failure(file, "cannot create a temporary file beside it", errno);
    if (::fchmod(fd.get(), 0640) != 0 || !writeAll(fd.get(), text) || ::fsync(fd.get()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return failure(file, "cannot write", err);
    }
    if (fd.close() != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return failure(file, "cannot close", err);
    }
    return renameOver(tmp, file);
}

text::Result<void> replaceWithTemporary(const std::string& tmp, const std::string& file) {
    {
        // The block is scoped so the descriptor is closed before the rename.
        const FileHandle fd(::open(tmp.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0 || ::fchmod(fd.get(), 0640) != 0 || ::fsync(fd.get()) != 0) {
            const int err = errno;
            ::unlink(tmp.c_str());
            return failure(file, "cannot write", err);
        }
    }
    return renameOver(tmp, file);
}

}  // namespace files
