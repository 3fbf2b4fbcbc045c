/*
 * Reads whole files, and replaces a file by writing a hidden temporary beside it, forcing that to
 * disk and renaming it over the target. A path of '-' stands for standard input or output. Windows
 * and POSIX each have their own replace_named_file, built on shared helpers that split a path into
 * folder and name. Every failure returns false with a system message in reason, and a failed
 * replace deletes its temporary.
 */
#include "tools/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The folder a new file for path goes into, with its separator.
std::string folder_of(const std::string& path) {
#ifdef _WIN32
    const size_t slash = path.find_last_of("/\\");
#else
    const size_t slash = path.rfind('/');
#endif
    // The separator stays on the folder, so folder plus name rebuilds the path: "out/font.txt"
    // gives "out/" and "font.txt", and a bare "font.txt" gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string name_of(const std::string& path) { return path.substr(folder_of(path).size()); }

bool write_to_stdout(const std::string& bytes, std::string& reason) {
    // The flush is part of success, so a write still held in the stdio buffer is checked now,
    // while errno still describes it.
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
    if (!ok) reason = std::strerror(errno);
    return ok;
}

#ifdef _WIN32

std::string system_reason(DWORD code) {
    char text[256] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                   sizeof text, nullptr);
    std::string reason(text, n);
    // Trailing periods, CR and LF are trimmed. If no text is left, for example when FormatMessageA
    // found none, the result falls back to "error N".
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) {
        reason.pop_back();
    }
    return reason.empty() ? "error " + std::to_string(code) : reason;
}

bool replace_named_file(const std::string& path, const std::string& bytes, std::string& reason) {
    const std::string stem = folder_of(path) + "." + name_of(path) + ".";
    HANDLE file = INVALID_HANDLE_VALUE;
    std::string temporary;
    // CREATE_NEW fails when the name is taken, so each pass tries the next attempt number. Any
    // other error, or a name still taken at attempt 100, ends the call before anything is written.
    for (unsigned attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = stem + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt) + ".tmp";
        file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && (GetLastError() != ERROR_FILE_EXISTS || attempt == 100)) {
            reason = system_reason(GetLastError());
            return false;
        }
    }
    DWORD written = 0;
    bool ok = bytes.empty() ||
              (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size());
    // Flushing before the rename puts the content on disk before the target's name points at it.
    ok = ok && FlushFileBuffers(file);
    if (!ok) reason = system_reason(GetLastError());
    CloseHandle(file);
    if (ok && !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        reason = system_reason(GetLastError());
        ok = false;
    }
    if (!ok) DeleteFileA(temporary.c_str());
    return ok;
}

#else

// The permissions the new file gets: an existing file's own, otherwise what
// creating it would give under the umask.
mode_t permissions_for(const std::string& path) {
    struct stat existing;
    // lstat examines path itself, so only a regular file's own mode bits carry over, never those
    // behind a link.
    if (lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 07777;
    // umask can only be read by setting it, so it is set to 0 and restored at once. With umask
    // 022, a new file gets 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried, and a partial write continues from where it stopped. A
        // zero-byte write counts as failure so the loop cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool replace_named_file(const std::string& path, const std::string& bytes, std::string& reason) {
    struct stat target;
    // A directory at path is refused before any temporary exists.
    if (stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
        reason = std::strerror(EISDIR);
        return false;
    }
    // mkstemp replaces the six X's with a unique suffix and creates the file exclusively. Keeping
    // it in the target's folder keeps the rename within one file system.
    std::string temporary = folder_of(path) + "." + name_of(path) + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    bool ok = fchmod(fd, permissions_for(path)) == 0 && write_all(fd, bytes) && fsync(fd) == 0;
    if (!ok) reason = std::strerror(errno);
    // A close error counts only when nothing failed earlier, so reason keeps the first failure.
    if (close(fd) != 0 && ok) {
        reason = std::strerror(errno);
        ok = false;
    }
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        ok = false;
    }
    if (!ok) unlink(temporary.c_str());
    return ok;
}

#endif

}  // namespace

bool read_whole_file(const std::string& path, std::string& bytes, std::string& reason) {
    bytes.clear();
    // errno is cleared so that the reason read after a failed open belongs to this call.
    errno = 0;
    FILE* in = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
    // fread returning 0 means either end of file or an error; ferror tells which. Standard input
    // is never closed.
    const bool ok = std::ferror(in) == 0;
    if (!ok) reason = std::strerror(errno);
    if (in != stdin) std::fclose(in);
    return ok;
}

bool replace_file(const std::string& path, const std::string& bytes, std::string& reason) {
    if (path == "-") return write_to_stdout(bytes, reason);
    if (path.empty()) {
        // An empty path fails like a missing file instead of reaching the platform calls.
        reason = std::strerror(ENOENT);
        return false;
    }
    return replace_named_file(path, bytes, reason);
}
