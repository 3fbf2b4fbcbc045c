// The message box and the plug-in's check.
#include "platform/win32/backend.h"

namespace {

constexpr int MESSAGE_BOX_ATTEMPTS = 10;
constexpr DWORD MESSAGE_BOX_RETRY_MS = 300;

}  // namespace

void PlatformMessageBox(const char* text, const char* caption) {
    // The box needs a pointer to be answered.
    const bool was_hidden = win32_backend.pointer_hidden;
    if (was_hidden) PlatformCapturePointer(false);
    const PlatformWindow& window = win32_backend.window;
    // A box that could not be made returns 0 at once, never seen. That
    // happens while the desktop is still starting for the program's first
    // window (seen under Wine on a busy machine): the box is tried again
    // for a few seconds before the program goes on without it.
    for (int attempt = 0; attempt < MESSAGE_BOX_ATTEMPTS; ++attempt) {
        if (attempt > 0) Sleep(MESSAGE_BOX_RETRY_MS);
        if (MessageBoxA(window.alive ? window.hwnd : nullptr, text != nullptr ? text : "",
                        caption != nullptr ? caption : "", MB_OK) != 0) {
            break;
        }
    }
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
