// Services every back end shares on a POSIX system.
#include <unistd.h>

#include <cstring>

#include "platform/platform.h"

size_t PlatformCurrentDirectory(char* out, size_t capacity) {
    if (out == nullptr || capacity == 0) return 0;
    if (getcwd(out, capacity) == nullptr) {
        out[0] = '\0';
        return 0;
    }
    return std::strlen(out);
}
