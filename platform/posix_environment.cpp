// What the game asks of the player's system where files are POSIX ones (on
// Linux and in the browser's memory file system): the settings file's place
// and a file written once. Used at start only.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

void set_text(char* out, size_t capacity, const char* text) {
    if (out != nullptr && capacity > 0) std::snprintf(out, capacity, "%s", text);
}

bool write_all(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

// Every folder on the way to path's file, as mkdir -p makes them: new ones
// readable by the player alone, as the base directory rules ask.
bool make_parent_folders(const char* path, char* fault, size_t capacity) {
    char folder[PATH_MAX];
    if (std::snprintf(folder, sizeof folder, "%s", path) >= static_cast<int>(sizeof folder)) {
        set_text(fault, capacity, "the path is too long");
        return false;
    }
    for (char* at = folder + 1; *at != '\0'; ++at) {
        if (*at != '/') continue;
        *at = '\0';
        if (mkdir(folder, 0700) != 0 && errno != EEXIST) {
            if (fault != nullptr) std::snprintf(fault, capacity, "cannot make %s: %s", folder, std::strerror(errno));
            return false;
        }
        *at = '/';
    }
    return true;
}

}  // namespace

bool PlatformSettingsPath(char* out, size_t capacity) {
    set_text(out, capacity, "");
    // XDG_CONFIG_HOME counts only as an absolute path, as the base directory
    // rules ask; else ~/.config.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    int length = 0;
    if (config != nullptr && config[0] == '/') {
        length = std::snprintf(out, capacity, "%s/arena/settings.ini", config);
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') return false;
        length = std::snprintf(out, capacity, "%s/.config/arena/settings.ini", home);
    }
    if (length < 0 || static_cast<size_t>(length) >= capacity) {
        set_text(out, capacity, "");
        return false;
    }
    return true;
}

bool PlatformCreateNewFile(const char* path, const char* text, size_t length, char* fault, size_t capacity) {
    set_text(fault, capacity, "");
    if (!make_parent_folders(path, fault, capacity)) return false;
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (fault != nullptr) std::snprintf(fault, capacity, "%s", std::strerror(errno));
        return false;
    }
    const bool written = write_all(fd, text, length);
    const int saved = errno;
    const bool closed = close(fd) == 0;
    if (written && closed) return true;
    if (fault != nullptr) std::snprintf(fault, capacity, "%s", std::strerror(written ? errno : saved));
    // Half a settings file would be read as the player's own choices.
    unlink(path);
    return false;
}
