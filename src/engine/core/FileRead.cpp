/*
 * Reads a file into memory in one pass: open, check the open descriptor, then copy in chunks up to
 * a cap. Failures of the file calls and refusals are recorded in the FileBytes result, and each
 * later stage runs only while ok() still holds.
 */
#include "engine/core/FileRead.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr size_t kMiB = size_t{1} << 20;

std::string TooLarge(size_t cap) {
    return "larger than " + std::to_string(cap) + " bytes";
}

} // namespace

// Callers rule out a regular file first; one passed here would come back as "something else".
const char* KindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

size_t FileCap(FileKind kind) {
    switch (kind) {
    case FileKind::Script:
        return 4 * kMiB;
    case FileKind::Settings:
        return kMiB;
    case FileKind::Scene:
        return 16 * kMiB;
    case FileKind::Sound:
        return 32 * kMiB;
    case FileKind::Font:
        return 32 * kMiB;
    case FileKind::Picture:
        return 32 * kMiB;
    case FileKind::GlyphCache:
        return 16 * kMiB;
    case FileKind::Prefs:
        return kMiB;
    case FileKind::Marker:
        return 4096;
    }
    // Reached only by a value outside the enumerators, which gets a small cap rather than none.
    return kMiB;
}

// Other errors, such as denied permission, do not count as missing, so a caller can tell an absent
// file from an unreadable one.
bool FileBytes::missing() const {
    return err == ENOENT;
}

std::string FileBytes::Reason() const {
    if (!refused.empty()) return "it is " + refused;
    if (err) return std::strerror(err);
    return {};
}

FileBytes ReadBoundedFile(const std::string& path, size_t cap) {
    FileBytes out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        out.err = errno;
        return out;
    }
    struct stat info {};
    // Asks about the descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &info) != 0)
        out.err = errno;
    else if (!S_ISREG(info.st_mode))
        out.refused = KindOfFile(info.st_mode);
    else if (static_cast<uint64_t>(info.st_size) > cap)
        out.refused = TooLarge(cap);
    // Only a hint to avoid regrowth; the loop below reads to the real end whatever size was
    // reported.
    if (out.ok()) out.bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    while (out.ok()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) out.err = errno;
        if (n <= 0) break;
        // Tested before appending, so bytes never exceeds the cap. With a cap of 4096, exactly
        // 4096 bytes pass and one more is refused.
        if (out.bytes.size() + static_cast<size_t>(n) > cap)
            out.refused = TooLarge(cap); // it grew while it was read
        else
            out.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // Partial content is never returned, and the swap releases its memory, which clear() need not
    // do.
    if (!out.ok()) std::string().swap(out.bytes);
    return out;
}

} // namespace engine
