// The message box and the plug-in's check.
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

bool PlatformBotPluginBound(char* file, size_t capacity) {
    if (file != nullptr && capacity > 0) file[0] = '\0';
    const HMODULE plugin = GetModuleHandleA("rovbot.dll");
    if (plugin == nullptr) return false;
    if (file != nullptr && capacity > 0) {
        const DWORD length = GetModuleFileNameA(plugin, file, static_cast<DWORD>(capacity));
        if (length == 0 || length >= capacity) file[0] = '\0';
    }
    return GetProcAddress(plugin, "bot_move") != nullptr;
}
