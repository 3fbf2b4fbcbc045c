// The current directory, the game's data files and its log through the
// Win32 file calls: nothing here allocates, so a log line during play costs
// no heap. Log lines end with CR LF, as text files do on Windows.
#include "platform/win32/backend.h"

#include <cstring>

namespace {

HANDLE handle_of(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

bool write_all(HANDLE file, const char* bytes, size_t count) {
    while (count > 0) {
        const DWORD chunk = count > 0x10000000u ? 0x10000000u : static_cast<DWORD>(count);
        DWORD written = 0;
        if (!WriteFile(file, bytes, chunk, &written, nullptr) || written == 0) return false;
        bytes += written;
        count -= written;
    }
    return true;
}

}  // namespace

size_t PlatformCurrentDirectory(char* out, size_t capacity) {
    if (out == nullptr || capacity == 0) return 0;
    out[0] = '\0';
    const DWORD room = capacity > MAXDWORD ? MAXDWORD : static_cast<DWORD>(capacity);
    const DWORD length = GetCurrentDirectoryA(room, out);
    // Too small a room gives the size it would need, NUL included.
    if (length == 0 || length >= room) {
        out[0] = '\0';
        return 0;
    }
    return length;
}

FileHandle PlatformOpenDataFile(const char* path, uint64_t* size) {
    if (size != nullptr) *size = 0;
    if (path == nullptr || path[0] == '\0' || size == nullptr) return nullptr;
    // Shared as files are on other systems: others may still write, rename or
    // delete it; the readers take a file cut short while read for broken.
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    // Only a file on disk: a pipe or a device would block or fail midway.
    LARGE_INTEGER bytes = {};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &bytes) || bytes.QuadPart < 0) {
        CloseHandle(file);
        return nullptr;
    }
    *size = static_cast<uint64_t>(bytes.QuadPart);
    return reinterpret_cast<FileHandle>(file);
}

size_t PlatformReadFile(FileHandle file, uint8_t* into, size_t count) {
    if (file == nullptr || into == nullptr) return 0;
    size_t done = 0;
    while (done < count) {
        const size_t left = count - done;
        const DWORD chunk = left > 0x10000000u ? 0x10000000u : static_cast<DWORD>(left);
        DWORD got = 0;
        if (!ReadFile(handle_of(file), into + done, chunk, &got, nullptr) || got == 0) break;
        done += got;
    }
    return done;
}

void PlatformCloseFile(FileHandle file) {
    if (file != nullptr) CloseHandle(handle_of(file));
}

bool PlatformEmptyFile(const char* path) {
    if (path == nullptr) return false;
    const HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool PlatformAppendLine(const char* path, const char* text) {
    if (path == nullptr || text == nullptr) return false;
    // FILE_APPEND_DATA alone: every write lands at the end of the file.
    const HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool whole = write_all(file, text, std::strlen(text)) && write_all(file, "\r\n", 2);
    CloseHandle(file);
    return whole;
}
