/*
 * Turns the text of a settings file into a GameSettings and writes the default file's text.
 * parse_settings splits the text into lines, read_line trims each line, drops its comment and
 * splits it at '=', and read_setting sends the key either to read_keys or to one of the plain
 * settings. A Reading carries the shared state through these calls: the settings being filled, the
 * notes, the current line number and, for each action, the line that last bound its keys.
 * default_settings_text fills the key names into the head text once and keeps the result in a
 * static buffer.
 */
#include "shell/settings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "flow/names.h"
#include "render/language.h"

namespace {

// A printf format whose only %s takes the block of key names, so any literal percent sign added to
// this text must be written as %%.
constexpr const char* SETTINGS_HEAD =
    "# Settings of the arena game: one \"key = value\" on a line; a line that\n"
    "# starts with # is a comment. The game wrote this file with its defaults\n"
    "# when it first started and never changes it; delete it to get the\n"
    "# defaults back. Options on the command line win over these settings.\n"
    "\n"
    "# The language of the game's texts: auto (the desktop's language; Russian\n"
    "# where it cannot be told), ru (Russian) or en (English).\n"
    "language = auto\n"
    "\n"
    "# How the game is shown: fullscreen or window.\n"
    "display = fullscreen\n"
    "\n"
    "# The window's size in steps of 640 x 480: auto (what suits the desktop)\n"
    "# or 1 to 8; a smaller step is taken when the screen is too small.\n"
    "window_scale = auto\n"
    "\n"
    "# Turning by the mouse: a factor on its sideways motion, from 0.1 to 10.\n"
    "# 1 turns the player one degree per step of the mouse; 2 twice as far.\n"
    "mouse_sensitivity = 1\n"
    "\n"
    "# The keys of each action: a key name, or several separated by commas.\n"
    "%s"
    "# MouseLeft is the left mouse button and can only fire. A key named here\n"
    "# leaves the action it had by default. F3, F6, F7, F11 and F12 are the\n"
    "# game's own; the arrows Up and Down also scroll the help page.\n"
    "key_forward = W, Up\n"
    "key_back = S, Down\n"
    "key_left = A\n"
    "key_right = D\n"
    "key_turn_left = Left\n"
    "key_turn_right = Right\n"
    "key_fire = MouseLeft\n"
    "key_help = F1\n"
    "key_menu = Escape\n";


// A carriage return counts as blank, so trimming a line from a CRLF file removes the CR at its
// end.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Cuts blanks from both ends of [*begin, *end).
void trim(const char** begin, const char** end) {
    while (*begin < *end && is_blank(**begin)) ++*begin;
    while (*end > *begin && is_blank((*end)[-1])) --*end;
}

// A part of a line as a NUL-terminated text, cut to fit; bytes outside
// printable ASCII shown as '?', so that a note is always a clean log line.
void copy_part(const char* begin, const char* end, char* out, size_t capacity) {
    // One byte is kept for the NUL. With capacity 4, "abcdef" becomes "abc".
    size_t n = 0;
    for (const char* p = begin; p < end && n + 1 < capacity; ++p) {
        out[n++] = *p >= 0x20 && *p < 0x7F ? *p : '?';
    }
    out[n] = '\0';
}

// A decimal number such as 1, 0.5 or 2.25; false for anything else.
bool parse_decimal(const char* text, double* value) {
    // No sign and no exponent are taken, and "1." reads as 1. Digits after the whole part reaches
    // 1e6 are dropped, so a huge number stays above any range it is checked against.
    double whole = 0, scale = 1;
    bool digits = false, point = false;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '.' && !point) {
            point = true;
        } else if (*p >= '0' && *p <= '9') {
            digits = true;
            if (point) {
                scale /= 10;
                whole += (*p - '0') * scale;
            } else if (whole < 1e6) {
                whole = whole * 10 + (*p - '0');
            }
        } else {
            // A second point lands here too, so "1.2.3" is refused.
            return false;
        }
    }
    *value = whole;
    return digits;
}

// The state that one parse_settings call shares with every line it reads.
struct Reading {
    GameSettings& settings;
    NoteLines& notes;
    int32_t line = 0;
    // The line that bound each action's keys, 0 for the defaults.
    int32_t bound_at[KEY_ACTION_COUNT] = {};
};

__attribute__((format(printf, 2, 3))) void note(Reading& r, const char* format, ...) {
    // Kept 32 bytes short of a note, which leaves room for the "line N: " prefix.
    char what[NOTE_CAPACITY - 32];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(what, sizeof what, format, arguments);
    va_end(arguments);
    char line[NOTE_CAPACITY];
    std::snprintf(line, sizeof line, "line %d: %s", r.line, what);
    add_note(r.notes, line);
}

// "W, Up" into the action's keys; the whole line is refused at the first
// name that does not fit.
void read_keys(Reading& r, KeyAction action, const char* value) {
    // Keys are gathered here and committed only after every name on the line has passed, so a
    // refused line leaves every binding as it was.
    uint32_t keys[KEYS_PER_ACTION] = {};
    int32_t count = 0;
    for (const char* at = value; *at != '\0';) {
        const char* comma = std::strchr(at, ',');
        const char* end = comma != nullptr ? comma : at + std::strlen(at);
        const char* begin = at;
        trim(&begin, &end);
        char name[32];
        copy_part(begin, end, name, sizeof name);
        // A trailing comma ("W,") ends the loop with nothing left to read and is accepted, but an
        // empty name between commas ("W,,Up") is refused.
        at = comma != nullptr ? comma + 1 : end;
        const uint32_t key = key_from_name(name);
        if (name[0] == '\0') return note(r, "an empty key name for %s; the line is ignored", action_name(action));
        if (key == 0) return note(r, "unknown key name '%s'; the line is ignored", name);
        if (key == VK_LBUTTON && action != KEY_FIRE) {
            return note(r, "MouseLeft can only fire; the line is ignored");
        }
        // Checked before the key is stored, so a fifth name refuses the line.
        if (count == KEYS_PER_ACTION) return note(r, "more than four keys for %s; the line is ignored", action_name(action));
        // Clashes count only against actions that an earlier line bound. A key that another action
        // holds only by default is taken away from it below instead.
        for (int32_t a = 0; a < KEY_ACTION_COUNT; ++a) {
            if (a == action || r.bound_at[a] == 0) continue;
            for (uint32_t bound : r.settings.keys.keys[a]) {
                if (bound == key) {
                    return note(r, "%s is already a key of %s; the line is ignored", key_name(key),
                                action_name(static_cast<KeyAction>(a)));
                }
            }
        }
        keys[count++] = key;
    }
    if (count == 0) return note(r, "no key named for %s; the line is ignored", action_name(action));
    // The keys leave the actions that had them by default.
    KeyBindings& bindings = r.settings.keys;
    // Example: "key_fire = W" takes W from key_forward while that action keeps its defaults,
    // leaving it with Up alone.
    for (int32_t a = 0; a < KEY_ACTION_COUNT; ++a) {
        if (a == action) continue;
        for (uint32_t& bound : bindings.keys[a]) {
            for (int32_t k = 0; k < count; ++k) {
                if (bound == keys[k]) bound = 0;
            }
        }
    }
    // Slots that were not filled stay zero from the initializer, so the new keys replace the
    // action's old keys entirely.
    std::memcpy(bindings.keys[action], keys, sizeof keys);
    // Later lines for other actions are then refused if they name one of these keys, while a later
    // line for this same action replaces them.
    r.bound_at[action] = r.line;
}

void read_setting(Reading& r, const char* key, const char* value) {
    GameSettings& s = r.settings;
    char prefix[5] = {};
    // Only the first four characters are lowered, so "KEY_fire" takes this path. A "key_" key
    // whose action is unknown falls through to the unknown-setting note.
    for (int i = 0; i < 4 && key[i] != '\0'; ++i) prefix[i] = lower_ascii(key[i]);
    if (std::strcmp(prefix, "key_") == 0 && action_from_name(key + 4) != KEY_NO_ACTION) {
        return read_keys(r, action_from_name(key + 4), value);
    }
    if (equal_ignoring_case(key, "language")) {
        if (equal_ignoring_case(value, "auto")) {
            // "auto" stores the same not-given value that the defaults hold.
            s.language = OPTION_NOT_GIVEN;
        } else if (equal_ignoring_case(value, "ru")) {
            s.language = LANGUAGE_RUSSIAN;
        } else if (equal_ignoring_case(value, "en")) {
            s.language = LANGUAGE_ENGLISH;
        } else {
            note(r, "language is auto, ru or en, not '%s'; the line is ignored", value);
        }
    } else if (equal_ignoring_case(key, "display")) {
        if (equal_ignoring_case(value, "fullscreen")) {
            s.in_window = 0;
        } else if (equal_ignoring_case(value, "window")) {
            s.in_window = 1;
        } else {
            note(r, "display is fullscreen or window, not '%s'; the line is ignored", value);
        }
    } else if (equal_ignoring_case(key, "window_scale")) {
        if (equal_ignoring_case(value, "auto")) {
            s.window_scale = 0;
        } else if (value[0] >= '1' && value[0] <= '0' + MAX_WINDOW_SCALE && value[1] == '\0') {
            s.window_scale = value[0] - '0';
        } else {
            note(r, "window_scale is auto or 1 to 8, not '%s'; the line is ignored", value);
        }
    } else if (equal_ignoring_case(key, "mouse_sensitivity")) {
        double factor = 0;
        // Both ends of the range are allowed.
        if (parse_decimal(value, &factor) && factor >= 0.1 && factor <= 10) {
            s.mouse_sensitivity = factor;
        } else {
            note(r, "mouse_sensitivity is a number from 0.1 to 10, not '%s'; the line is ignored", value);
        }
    } else {
        note(r, "unknown setting '%s'; the line is ignored", key);
    }
}

void read_line(Reading& r, const char* begin, const char* end) {
    trim(&begin, &end);
    // Blank lines and lines that start with # or ; are skipped, but they still count in the line
    // numbers.
    if (begin == end || *begin == '#' || *begin == ';') return;
    // A comment may follow a value after a blank.
    for (const char* p = begin + 1; p < end; ++p) {
        if (*p == '#' && is_blank(p[-1])) {
            end = p;
            trim(&begin, &end);
            break;
        }
    }
    // The first '=' splits the line, so "a = b=c" gives the value "b=c".
    const char* equals = static_cast<const char*>(std::memchr(begin, '=', static_cast<size_t>(end - begin)));
    // A copy of the line cut to 79 characters, used only in notes.
    char whole[80];
    copy_part(begin, end, whole, sizeof whole);
    if (equals == nullptr) return note(r, "'%s' is not \"key = value\"; the line is ignored", whole);
    const char* key_end = equals;
    const char* value_begin = equals + 1;
    trim(&begin, &key_end);
    trim(&value_begin, &end);
    // Longer keys and values are cut to these sizes by copy_part.
    char key[40];
    char value[120];
    copy_part(begin, key_end, key, sizeof key);
    copy_part(value_begin, end, value, sizeof value);
    if (key[0] == '\0') return note(r, "'%s' names no setting; the line is ignored", whole);
    read_setting(r, key, value);
}

}  // namespace

void parse_settings(const char* text, size_t length, GameSettings& settings, NoteLines& notes) {
    Reading r{settings, notes};
    // The end is taken before the mark is skipped, so the length needs no change.
    const char* end = text + length;
    // A byte-order mark that an editor put at the start is no part of a key.
    if (length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) text += 3;
    // A last line without a line feed is read too. Text that ends in a line feed gives no extra
    // empty line, because at then lands on end.
    for (const char* at = text; at < end;) {
        const char* feed = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
        const char* line_end = feed != nullptr ? feed : end;
        r.line += 1;
        read_line(r, at, line_end);
        at = line_end + 1;
    }
    // An action can lose every key when its defaults are taken away by other lines. It is noted
    // here but keeps no key.
    for (int32_t a = 0; a < KEY_ACTION_COUNT; ++a) {
        bool any = false;
        for (uint32_t key : settings.keys.keys[a]) any = any || key != 0;
        if (!any) {
            char line[NOTE_CAPACITY];
            std::snprintf(line, sizeof line, "%s has no key left: its keys were bound to other actions",
                          action_name(static_cast<KeyAction>(a)));
            add_note(notes, line);
        }
    }
}

const char* default_settings_text() {
    static char text[4096];
    // Filled on the first call and returned as it is after that.
    if (text[0] == '\0') {
        char names[600];
        list_key_names(names, sizeof names);
        // The names as comment lines of at most 76 characters.
        char block[800];
        size_t used = 0;
        size_t line_start = 0;
        used += static_cast<size_t>(std::snprintf(block, sizeof block, "# Key names:"));
        // Each piece taken includes its comma. line_start marks where the current comment line
        // begins, and a new "#  " line starts when the next piece would pass 76 characters. For
        // example, 70 characters used plus 1 plus a piece of 8 gives 79, so that piece goes on a
        // new line.
        for (const char* at = names; *at != '\0';) {
            const char* comma = std::strchr(at, ',');
            const size_t length = comma != nullptr ? static_cast<size_t>(comma - at) + 1 : std::strlen(at);
            if (used - line_start + 1 + length > 76) {
                line_start = used + 1;
                used += static_cast<size_t>(std::snprintf(block + used, sizeof block - used, "\n#  "));
            }
            used += static_cast<size_t>(std::snprintf(block + used, sizeof block - used, " %.*s",
                                                      static_cast<int>(length), at));
            at += length;
            while (*at == ' ') ++at;
        }
        std::snprintf(block + used, sizeof block - used, "\n");
        // The finished block fills the head's single %s.
        std::snprintf(text, sizeof text, SETTINGS_HEAD, block);
    }
    return text;
}
