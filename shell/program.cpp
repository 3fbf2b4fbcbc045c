// The program around the game: the command line, the settings file, the
// language, a level named at start, then the game itself. Shared by the
// Linux and the Windows entry.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "flow/game_flow.h"
#include "flow/key_bindings.h"
#include "flow/program_state.h"
#include "flow/text_packing.h"
#include "platform/data_path.h"
#include "platform/platform.h"
#include "render/language.h"
#include "shell/game_main.h"
#include "shell/globals.h"
#include "shell/language_choice.h"
#include "shell/options.h"
#include "shell/session_record.h"
#include "shell/settings.h"
#include "sim/world.h"

namespace {

// A level file named at start is at most this big; the game's own are a
// few kilobytes.
constexpr uint64_t LEVEL_FILE_LIMIT = 1024 * 1024;

__attribute__((format(printf, 2, 3))) void tell(bool is_error, const char* format, ...) {
    char text[DATA_PATH_CAPACITY + 512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    PlatformTellUser(text, is_error);
}

int32_t refuse_options(const char* why) {
    tell(true, "arena: %s\n%s\n", why, USAGE_HINT);
    return EXIT_BAD_OPTIONS;
}

// Reads a whole file of at most limit bytes into memory made for it.
// Null, with the reason in fault, when it cannot be read.
uint8_t* read_whole_file(const char* path, uint64_t limit, uint32_t* size, const char** fault) {
    uint64_t length = 0;
    const FileHandle file = PlatformOpenDataFile(path, &length);
    if (file == nullptr) {
        *fault = "it cannot be opened as a file";
        return nullptr;
    }
    uint8_t* bytes = length <= limit ? new (std::nothrow) uint8_t[length + 1] : nullptr;
    const bool whole = bytes != nullptr && PlatformReadFile(file, bytes, length) == length;
    PlatformCloseFile(file);
    if (!whole) {
        *fault = length > limit ? "it is too large" : "it cannot be read";
        delete[] bytes;
        return nullptr;
    }
    *size = static_cast<uint32_t>(length);
    return bytes;
}

void read_settings(GameSettings& settings) {
    char path[DATA_PATH_CAPACITY];
    char line[NOTE_CAPACITY];
    if (!PlatformSettingsPath(path, sizeof path)) {
        add_note(start_notes, "settings: no place for a settings file (no home folder); the defaults are used");
        return;
    }
    uint32_t size = 0;
    const char* fault = "";
    uint8_t* text = read_whole_file(path, SETTINGS_FILE_LIMIT, &size, &fault);
    if (text != nullptr) {
        std::snprintf(line, sizeof line, "settings: %.180s", path);
        add_note(start_notes, line);
        NoteLines notes;
        parse_settings(reinterpret_cast<const char*>(text), size, settings, notes);
        delete[] text;
        for (int32_t i = 0; i < notes.count && i < NOTE_LINES; ++i) {
            std::snprintf(line, sizeof line, "settings, %.300s", notes.lines[i]);
            add_note(start_notes, line);
        }
        return;
    }
    // No file yet: the first start writes one with the defaults. One that
    // is there but cannot be read is left alone.
    const char* defaults = default_settings_text();
    char why[256];
    if (PlatformCreateNewFile(path, defaults, std::strlen(defaults), why, sizeof why)) {
        std::snprintf(line, sizeof line, "settings: wrote the defaults to %.150s", path);
    } else {
        std::snprintf(line, sizeof line, "settings: %.100s cannot be read or written (%.60s); the defaults are used",
                      path, why);
    }
    add_note(start_notes, line);
}

void choose_game_language(const GameOptions& options, const GameSettings& settings) {
    char name[128];
    char where[128];
    PlatformDesktopLanguage(name, where, sizeof name);
    const LanguageChoice choice = choose_language(options.language, settings.language, name, where);
    game_language = choice.language;
    char line[NOTE_CAPACITY];
    std::snprintf(line, sizeof line, "language: %s (%s)", game_language == LANGUAGE_ENGLISH ? "en" : "ru",
                  choice.reason);
    add_note(start_notes, line);
}

// The level a file stands for: K for a name levelK.dat or levelK.txt (K up
// to the last level), else level 1.
int32_t level_of_file_name(const char* path) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\') name = p + 1;
    }
    int32_t number = 0;
    int32_t digits = 0;
    if (std::strncmp(name, "level", 5) != 0) return 1;
    const char* p = name + 5;
    for (; *p >= '0' && *p <= '9' && digits < 3; ++p, ++digits) number = number * 10 + (*p - '0');
    const bool known_end = std::strcmp(p, ".dat") == 0 || std::strcmp(p, ".txt") == 0;
    return digits > 0 && known_end && number <= LAST_LEVEL ? number : 1;
}

// What the game says of a source it cannot pack.
const char* pack_fault_text(int32_t fault) {
    switch (fault) {
        case PACK_MALFORMED_UTF8: return "malformed UTF-8";
        case PACK_NUL: return "a NUL character";
        case PACK_LONE_CR: return "a carriage return without a line feed";
        case PACK_NO_CODE_PAGE_FORM: return "a character that Windows-1251 lacks";
        default: return "no room to pack it";
    }
}

// The level file named with --level, packed in memory when it is a source.
// False with the player told why.
bool take_level_file(const char* path) {
    uint32_t size = 0;
    const char* fault = "";
    uint8_t* bytes = read_whole_file(path, LEVEL_FILE_LIMIT, &size, &fault);
    if (bytes == nullptr) {
        tell(true, "arena: --level: %s: %s\n", path, fault);
        return false;
    }
    if (looks_like_text_source(bytes, size, path)) {
        // Lines too long for the reader are left to the loader, which says
        // where in the log, as for any level.
        uint8_t* packed = new (std::nothrow) uint8_t[packed_capacity(size) + 1];
        size_t packed_size = 0;
        PackProblem problem;
        const bool good = packed != nullptr && pack_game_text(bytes, size, packed, packed_capacity(size),
                                                              &packed_size, false, problem);
        delete[] bytes;
        if (packed == nullptr) {
            tell(true, "arena: --level: %s: no memory to pack it\n", path);
            return false;
        }
        if (!good) {
            tell(true, "arena: --level: %s: line %lu: %s\n", path, static_cast<unsigned long>(problem.line),
                 pack_fault_text(problem.fault));
            delete[] packed;
            return false;
        }
        bytes = packed;
        size = static_cast<uint32_t>(packed_size);
    }
    level_override = LevelOverride{bytes, size, level_of_file_name(path), path};
    return true;
}

}  // namespace

int32_t PrepareGameProgram(int argc, const char* const* argv, GameOptions& options) {
    char error[256];
    if (!parse_options(argc, argv, options, error, sizeof error)) return refuse_options(error);
    if (options.show_help) {
        PlatformTellUser(options_usage(), false);
        return 0;
    }
    if (options.show_version) {
        tell(false, "arena %s\n", ARENA_GAME_VERSION);
        return 0;
    }
    // A level file that cannot be played is refused before anything is
    // written.
    if (options.level_file != nullptr && !take_level_file(options.level_file)) return EXIT_BAD_OPTIONS;
    GameSettings settings;
    read_settings(settings);
    choose_game_language(options, settings);
    display_in_window = options.in_window != OPTION_NOT_GIVEN ? options.in_window == 1 : settings.in_window == 1;
    if (settings.window_scale > 0) window_scale = settings.window_scale;
    mouse_sensitivity = settings.mouse_sensitivity;
    key_bindings = settings.keys;
    requested_plugin = options.plugin;
    return PROGRAM_GOES_ON;
}

bool StartPreparedGame(const GameOptions& options) {
    const int32_t first_level = options.level_file != nullptr ? level_override.number : options.level_number;
    if (!StartGame()) return false;
    if (first_level != OPTION_NOT_GIVEN) {
        const std::lock_guard<std::recursive_mutex> lock(world_mutex);
        start_game_at_level(first_level);
    }
    return true;
}

int32_t RunGameProgram(int argc, const char* const* argv) {
    GameOptions options;
    const int32_t prepared = PrepareGameProgram(argc, argv, options);
    if (prepared != PROGRAM_GOES_ON) return prepared;
    if (options.record_file != nullptr && !StartSessionRecording(options.record_file)) return 1;
    const int32_t code = StartPreparedGame(options) ? RunStartedGame() : EXIT_START_FAILED;
    if (options.record_file != nullptr && !FinishSessionRecording()) return 1;
    return code;
}
