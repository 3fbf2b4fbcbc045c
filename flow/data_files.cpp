/*
 * Builds data-file paths for the language in use. A copy in the language's folder is preferred,
 * and the shared path is the fallback.
 */
#include "flow/data_files.h"

#include <cstdio>

#include "platform/data_path.h"
#include "platform/platform.h"
#include "render/language.h"

namespace {

bool file_exists(const char* path) {
    uint64_t size = 0;
    const FileHandle file = PlatformOpenDataFile(path, &size);
    PlatformCloseFile(file);
    return file != nullptr;
}

}  // namespace

bool language_data_path(const char* file_name, char* out, size_t capacity) {
    const char* folder = game_texts().data_folder;
    if (folder[0] != '\0') {
        char in_folder[DATA_PATH_CAPACITY];
        const int length = std::snprintf(in_folder, sizeof in_folder, "%s%c%s", folder, PATH_SEPARATOR, file_name);
        // The folder path is used only when the joined name fits and the file opens; for example
        // folder "en" and "level1.dat" give "en", PATH_SEPARATOR, "level1.dat".
        if (length > 0 && static_cast<size_t>(length) < sizeof in_folder &&
            data_file_path(in_folder, out, capacity) && file_exists(out)) {
            return true;
        }
    }
    return data_file_path(file_name, out, capacity);
}
