// The current directory through the Win32 call.
#include "platform/win32/backend.h"

#include <cstring>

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
