// What the game asks of the player's system on Windows: the user's interface
// language, the settings file's place, a file written once, a plug-in DLL of
// the player's choice and the console. Used at start only.
#include "platform/win32/backend.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

void set_text(char* out, size_t capacity, const char* text) {
    if (out != nullptr && capacity > 0) std::snprintf(out, capacity, "%s", text);
}

// The system's own words for an error code, without the line end; subject
// takes the place of the file its words may leave open as %1 ("%1 is not a
// valid Win32 application").
void system_message(DWORD code, char* fault, size_t capacity, const char* subject = "the file") {
    if (fault == nullptr || capacity == 0) return;
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        code, 0, text, sizeof text, nullptr);
    DWORD end = length;
    while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == ' ')) --end;
    text[end] = '\0';
    if (end == 0) std::snprintf(text, sizeof text, "error %lu", static_cast<unsigned long>(code));
    const char* insert = std::strstr(text, "%1");
    if (insert == nullptr) {
        std::snprintf(fault, capacity, "%s", text);
    } else {
        std::snprintf(fault, capacity, "%.*s%s%s", static_cast<int>(insert - text), text, subject, insert + 2);
    }
}

bool file_exists(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool make_parent_folders(const char* path, char* fault, size_t capacity) {
    char folder[MAX_PATH * 2];
    if (std::snprintf(folder, sizeof folder, "%s", path) >= static_cast<int>(sizeof folder)) {
        set_text(fault, capacity, "the path is too long");
        return false;
    }
    // From the first separator after the drive (or share) on.
    for (char* at = folder + 3; *at != '\0'; ++at) {
        if (*at != '\\' && *at != '/') continue;
        const char separator = *at;
        *at = '\0';
        if (!CreateDirectoryA(folder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            char why[256];
            system_message(GetLastError(), why, sizeof why);
            if (fault != nullptr) std::snprintf(fault, capacity, "cannot make %s: %s", folder, why);
            return false;
        }
        *at = separator;
    }
    return true;
}

bool write_bytes(HANDLE file, const char* bytes, size_t count) {
    while (count > 0) {
        DWORD done = 0;
        const DWORD chunk = count > 0x10000000u ? 0x10000000u : static_cast<DWORD>(count);
        if (!WriteFile(file, bytes, chunk, &done, nullptr) || done == 0) return false;
        bytes += done;
        count -= done;
    }
    return true;
}

bool write_to(HANDLE handle, const char* text) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    const DWORD length = static_cast<DWORD>(std::strlen(text));
    DWORD written = 0;
    return WriteFile(handle, text, length, &written, nullptr) && written == length;
}

}  // namespace

bool PlatformLoadBotPlugin(const char* path, PluginEntry* entry, char* file, char* fault, size_t capacity) {
    *entry = nullptr;
    set_text(file, capacity, "");
    set_text(fault, capacity, "");
    // The full path, so that the system does not look for a bare name along
    // its search path first.
    char full[MAX_PATH * 2];
    const DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full) {
        set_text(fault, capacity, "the path is too long");
        return false;
    }
    if (!file_exists(full)) {
        system_message(GetFileAttributesA(full) == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_FILE_NOT_FOUND,
                       fault, capacity);
        return false;
    }
    // No dialog of the system's when the DLL or one it needs is missing.
    const UINT old_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const HMODULE library = LoadLibraryA(full);
    const DWORD load_error = GetLastError();
    SetErrorMode(old_mode);
    if (library == nullptr) {
        system_message(load_error, fault, capacity, "it");
        return false;
    }
    const FARPROC function = GetProcAddress(library, "bot_move");
    if (function == nullptr) {
        set_text(fault, capacity, "it has no bot_move");
        FreeLibrary(library);
        return false;
    }
    set_text(file, capacity, full);
    *entry = reinterpret_cast<PluginEntry>(function);
    return true;
}

void PlatformDesktopLanguage(char* name, char* where, size_t capacity) {
    // Under Wine the desktop is a Linux one, and Wine turns a C locale (or
    // one it lacks) into US English: the language that could not be told
    // would be taken for English. Its locale variables, which Wine hands on
    // to the program, are read as the Linux game reads them.
    const HMODULE system = GetModuleHandleA("ntdll.dll");
    if (system != nullptr && GetProcAddress(system, "wine_get_version") != nullptr) {
        set_text(name, capacity, "");
        set_text(where, capacity, "");
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            char value[128];
            const DWORD length = GetEnvironmentVariableA(variable, value, sizeof value);
            if (length == 0 || length >= sizeof value) continue;
            set_text(name, capacity, value);
            set_text(where, capacity, variable);
            return;
        }
        return;
    }
    const LANGID language = GetUserDefaultUILanguage();
    set_text(name, capacity, PRIMARYLANGID(language) == LANG_RUSSIAN ? "ru" : "en");
    set_text(where, capacity, "the user's language");
}

bool PlatformSettingsPath(char* out, size_t capacity) {
    set_text(out, capacity, "");
    // A portable copy keeps its settings beside the program, when that file
    // is there.
    char beside[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameA(nullptr, beside, sizeof beside);
    if (length > 0 && length < sizeof beside) {
        char* slash = std::strrchr(beside, '\\');
        if (slash != nullptr && static_cast<size_t>(slash - beside) + sizeof "\\settings.ini" <= sizeof beside) {
            std::strcpy(slash, "\\settings.ini");
            if (file_exists(beside)) {
                set_text(out, capacity, beside);
                return std::strlen(beside) < capacity;
            }
        }
    }
    char app_data[MAX_PATH * 2];
    const DWORD found = GetEnvironmentVariableA("APPDATA", app_data, sizeof app_data);
    if (found == 0 || found >= sizeof app_data) return false;
    const int written = std::snprintf(out, capacity, "%s\\Arena\\settings.ini", app_data);
    if (written < 0 || static_cast<size_t>(written) >= capacity) {
        set_text(out, capacity, "");
        return false;
    }
    return true;
}

bool PlatformCreateNewFile(const char* path, const char* text, size_t length, char* fault, size_t capacity) {
    set_text(fault, capacity, "");
    if (!make_parent_folders(path, fault, capacity)) return false;
    const HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        system_message(GetLastError(), fault, capacity);
        return false;
    }
    // Each line ends with CR LF, as Notepad and the other Windows editors
    // the player opens it with expect.
    bool written = true;
    const char* const end = text + length;
    for (const char* line = text; written && line < end;) {
        const char* feed = static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
        const char* line_end = feed != nullptr ? feed : end;
        const bool has_return = feed != nullptr && line_end > line && line_end[-1] == '\r';
        written = write_bytes(file, line, static_cast<size_t>(line_end - line) - (has_return ? 1 : 0)) &&
                  (feed == nullptr || write_bytes(file, "\r\n", 2));
        line = feed != nullptr ? feed + 1 : end;
    }
    const DWORD write_error = GetLastError();
    const bool closed = CloseHandle(file) != 0;
    if (written && closed) return true;
    system_message(written ? GetLastError() : write_error, fault, capacity);
    // Half a settings file would be read as the player's own choices.
    DeleteFileA(path);
    return false;
}

void PlatformTellUser(const char* text, bool is_error) {
    // Started from a console or with its output sent somewhere: write there.
    // A program for the desktop has neither unless its parent's console
    // takes it; otherwise the text goes into a box.
    if (write_to(GetStdHandle(is_error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE), text)) return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        const bool shown = write_to(console, text);
        if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
        if (shown) return;
    }
    MessageBoxA(nullptr, text, "arena", MB_OK | (is_error ? MB_ICONERROR : MB_ICONINFORMATION));
}
