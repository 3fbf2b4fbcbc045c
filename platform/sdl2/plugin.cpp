// The plug-in's check: the program is linked with it, so its entry is
// looked up among the program's own symbols, and the file that holds it is
// the plug-in's.
#include <dlfcn.h>

#include <cstdio>

#include "platform/platform.h"

bool PlatformBotPluginBound(char* file, size_t capacity) {
    if (file != nullptr && capacity > 0) file[0] = '\0';
    void* entry = dlsym(RTLD_DEFAULT, "bot_move");
    if (entry == nullptr) return false;
    Dl_info where = {};
    if (file != nullptr && capacity > 0 && dladdr(entry, &where) != 0 && where.dli_fname != nullptr) {
        std::snprintf(file, capacity, "%s", where.dli_fname);
    }
    return true;
}
