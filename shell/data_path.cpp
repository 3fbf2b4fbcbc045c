/*
 * Joins the current directory, a separator and file_name into out; on any failure out is left
 * empty and the result is false.
 */
#include "shell/data_path.h"

#include <cstring>

#include "platform/platform.h"

bool data_file_path(const char* file_name, char* out, size_t capacity) {
    if (out == nullptr || capacity == 0) return false;
    out[0] = '\0';
    if (file_name == nullptr) return false;
    const size_t dir_length = PlatformCurrentDirectory(out, capacity);
    const size_t name_length = std::strlen(file_name);
    // Needs room for the directory, separator, name and terminator: a 10-byte directory and an
    // 8-byte name need capacity 20.
    if (dir_length == 0 || dir_length + 1 + name_length + 1 > capacity) {
        out[0] = '\0';
        return false;
    }
    out[dir_length] = PATH_SEPARATOR;
    std::memcpy(out + dir_length + 1, file_name, name_length + 1);
    return true;
}
