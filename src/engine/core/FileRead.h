// FileRead: the one way the game reads a whole file. Only a regular file is read: it is opened
// without waiting (a FIFO with no writer would block the open) and judged by what was opened, not
// by its name, so a FIFO, a device, a folder or a link to one is refused before a byte is read.
// Each kind of file has a size cap; a larger file (or one that grows past its cap while it is
// read) is refused too, so no file can make the game hold more than its kind allows.
// Depends on: POSIX file calls.
#pragma once

#include <cstddef>
#include <string>

#include <sys/types.h>

namespace engine {

// The kinds of file the game reads, each with its cap (FileCap).
enum class FileKind {
    Script,     // --script: 4 MiB
    Settings,   // settings.default.json and --config: 1 MiB
    Scene,      // scenes, templates, animation clips and controllers: 16 MiB
    Sound,      // 32 MiB
    Font,       // 32 MiB
    Picture,    // a picture of the asset folder: 32 MiB
    GlyphCache, // the glyph distance-field cache: 16 MiB
    Prefs,      // the preference file: 1 MiB
    Marker,     // the build folder's one-line marker: 4 KiB
};

size_t FileCap(FileKind kind);

// What a file of this mode (stat's st_mode) that is no regular file is: "a folder", "a FIFO",
// "a device", "a socket" or "something else".
const char* KindOfFile(mode_t mode);

struct FileBytes {
    std::string bytes;
    int err = 0;         // errno of a failed open or read (ENOENT: no such file)
    std::string refused; // what the file is instead: "a FIFO", "a folder", "larger than N bytes"
    bool ok() const { return err == 0 && refused.empty(); }
    bool missing() const;
    // Why the file was not read, to follow "cannot read FILE: ": "it is a FIFO",
    // "it is larger than 1048576 bytes", "No such file or directory".
    std::string Reason() const;
};

// Reads the whole file at `path` if it is a regular file of at most `cap` bytes.
FileBytes ReadBoundedFile(const std::string& path, size_t cap);
inline FileBytes ReadBoundedFile(const std::string& path, FileKind kind) {
    return ReadBoundedFile(path, FileCap(kind));
}

} // namespace engine
