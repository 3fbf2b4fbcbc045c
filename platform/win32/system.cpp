// The message box.
#include "platform/win32/backend.h"

void PlatformMessageBox(const char* text, const char* caption) {
    // The box needs a pointer to be answered.
    const bool was_hidden = win32_backend.pointer_hidden;
    if (was_hidden) PlatformCapturePointer(false);
    const PlatformWindow& window = win32_backend.window;
    MessageBoxA(window.alive ? window.hwnd : nullptr, text != nullptr ? text : "",
                caption != nullptr ? caption : "", MB_OK);
    if (was_hidden) PlatformCapturePointer(true);
}
