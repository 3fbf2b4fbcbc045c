// What the game asks of the Linux desktop: its language, a plug-in of the
// player's choice and the terminal. Used at start only.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/platform.h"

namespace {

void set_text(char* out, size_t capacity, const char* text) {
    if (out != nullptr && capacity > 0) std::snprintf(out, capacity, "%s", text);
}

}  // namespace

bool PlatformLoadBotPlugin(const char* path, PluginEntry* entry, char* file, char* fault, size_t capacity) {
    *entry = nullptr;
    set_text(file, capacity, "");
    set_text(fault, capacity, "");
    // A bare name would be looked for along the library path, not here.
    char local[PATH_MAX];
    const bool bare = std::strchr(path, '/') == nullptr;
    if (std::snprintf(local, sizeof local, bare ? "./%s" : "%s", path) >= static_cast<int>(sizeof local)) {
        set_text(fault, capacity, "the path is too long");
        return false;
    }
    struct stat info {};
    if (stat(local, &info) != 0) {
        if (fault != nullptr) std::snprintf(fault, capacity, "%s", std::strerror(errno));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        set_text(fault, capacity, "not a file");
        return false;
    }
    void* library = dlopen(local, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        set_text(fault, capacity, why != nullptr ? why : "the system cannot load it");
        return false;
    }
    void* function = dlsym(library, "bot_move");
    if (function == nullptr) {
        set_text(fault, capacity, "it has no bot_move");
        dlclose(library);
        return false;
    }
    char full[PATH_MAX];
    set_text(file, capacity, realpath(local, full) != nullptr ? full : path);
    // The library stays loaded for the rest of the run.
    *entry = reinterpret_cast<PluginEntry>(function);
    return true;
}

void PlatformDesktopLanguage(char* name, char* where, size_t capacity) {
    set_text(name, capacity, "");
    set_text(where, capacity, "");
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || value[0] == '\0') continue;
        set_text(name, capacity, value);
        set_text(where, capacity, variable);
        return;
    }
}

void PlatformTellUser(const char* text, bool is_error) {
    std::FILE* to = is_error ? stderr : stdout;
    std::fputs(text, to);
    std::fflush(to);
}
