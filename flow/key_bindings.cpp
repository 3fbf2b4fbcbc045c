/*
 * Maps key codes to the player's actions and to the names used in the settings file. action_of_key
 * searches key_bindings, the one table of bindings. OTHER_KEYS holds the named special keys.
 * made_name builds names for letters, digits, numpad keys and the free function keys, each in its
 * own static buffer, so a returned name stays valid. key_name and key_from_name try OTHER_KEYS
 * first and then the made names; list_key_names lists the same set.
 */
#include "flow/key_bindings.h"

#include <cstdio>
#include <cstring>

#include "flow/names.h"
#include "platform/platform.h"

// Set during static initialization, so any lookup made before the settings are read sees the
// defaults.
KeyBindings key_bindings = default_key_bindings();

namespace {

struct NamedKey {
    const char* name;
    uint32_t key;
};

// Letters, digits and the function keys the game leaves free are added by
// rule below; these are the others.
constexpr NamedKey OTHER_KEYS[] = {
    {"Up", VK_UP},          {"Down", VK_DOWN},       {"Left", VK_LEFT},     {"Right", VK_RIGHT},
    {"Space", 0x20},        {"Enter", 0x0D},         {"Tab", 0x09},         {"Backspace", 0x08},
    {"Escape", VK_ESCAPE},  {"Shift", 0x10},         {"Ctrl", 0x11},        {"Insert", 0x2D},
    {"Delete", 0x2E},       {"Home", 0x24},          {"End", 0x23},         {"PageUp", 0x21},
    {"PageDown", 0x22},     {"MouseLeft", VK_LBUTTON},
};

// Indexed by KeyAction, so the order must match the enum's.
constexpr const char* ACTION_NAMES[KEY_ACTION_COUNT] = {
    "forward", "back", "left", "right", "turn_left", "turn_right", "fire", "help", "menu",
};

// F3, F6 and F7 are the cheats, F11 the pitch line, F12 quits.
bool reserved_function_key(int32_t n) { return n == 3 || n == 6 || n == 7 || n == 11 || n == 12; }


// Names made by rule live here, one per key.
char letter_names[26][2];
// Static and zero-filled, so the byte after a one-character letter or digit name is already its
// terminator. Buffer sizes fit the longest names with terminators, "Num9" and "F10".
char digit_names[10][2];
char numpad_names[10][5];
char function_names[12][4];

const char* made_name(uint32_t key) {
    if (key >= 'A' && key <= 'Z') {
        char* name = letter_names[key - 'A'];
        name[0] = static_cast<char>(key);
        return name;
    }
    if (key >= '0' && key <= '9') {
        char* name = digit_names[key - '0'];
        name[0] = static_cast<char>(key);
        return name;
    }
    if (key >= 0x60 && key <= 0x69) {
        char* name = numpad_names[key - 0x60];
        std::snprintf(name, sizeof numpad_names[0], "Num%u", static_cast<unsigned>(key - 0x60));
        return name;
    }
    // The function-key number is key - VK_F1 + 1; for example VK_F1 + 5 is F6, which is reserved
    // and so gets no name.
    if (key >= VK_F1 && key <= VK_F12 && !reserved_function_key(static_cast<int32_t>(key - VK_F1) + 1)) {
        char* name = function_names[key - VK_F1];
        std::snprintf(name, sizeof function_names[0], "F%u", static_cast<unsigned>(key - VK_F1 + 1));
        return name;
    }
    return nullptr;
}

}  // namespace

KeyBindings default_key_bindings() {
    KeyBindings b{};
    b.keys[KEY_FORWARD][0] = VK_W;
    b.keys[KEY_FORWARD][1] = VK_UP;
    b.keys[KEY_BACK][0] = VK_S;
    b.keys[KEY_BACK][1] = VK_DOWN;
    b.keys[KEY_LEFT][0] = VK_A;
    b.keys[KEY_RIGHT][0] = VK_D;
    b.keys[KEY_TURN_LEFT][0] = VK_LEFT;
    b.keys[KEY_TURN_RIGHT][0] = VK_RIGHT;
    b.keys[KEY_FIRE][0] = VK_LBUTTON;
    b.keys[KEY_HELP][0] = VK_F1;
    b.keys[KEY_MENU][0] = VK_ESCAPE;
    return b;
}

KeyAction action_of_key(uint32_t key) {
    // 0 marks an empty place in every action's row, so it must never match.
    if (key == 0) return KEY_NO_ACTION;
    // The first match in action order wins; since a key belongs to at most one action, it is the
    // only match.
    for (int32_t a = 0; a < KEY_ACTION_COUNT; ++a) {
        for (uint32_t bound : key_bindings.keys[a]) {
            if (bound == key) return static_cast<KeyAction>(a);
        }
    }
    return KEY_NO_ACTION;
}

const char* action_name(KeyAction action) {
    return action >= 0 && action < KEY_ACTION_COUNT ? ACTION_NAMES[action] : "";
}

KeyAction action_from_name(const char* name) {
    for (int32_t a = 0; a < KEY_ACTION_COUNT; ++a) {
        if (equal_ignoring_case(name, ACTION_NAMES[a])) return static_cast<KeyAction>(a);
    }
    return KEY_NO_ACTION;
}

const char* key_name(uint32_t key) {
    for (const NamedKey& k : OTHER_KEYS) {
        if (k.key == key) return k.name;
    }
    const char* name = made_name(key);
    return name != nullptr ? name : "";
}

uint32_t key_from_name(const char* name) {
    for (const NamedKey& k : OTHER_KEYS) {
        if (equal_ignoring_case(name, k.name)) return k.key;
    }
    // The scan from '0' up to VK_F12 covers digits, letters, the numpad and the function keys.
    // Reserved function keys have no made name, so they are never returned.
    for (uint32_t key = 0x30; key <= VK_F12; ++key) {
        const char* made = made_name(key);
        if (made != nullptr && equal_ignoring_case(name, made)) return key;
    }
    return 0;
}

void list_key_names(char* out, size_t capacity) {
    // A zero capacity leaves no room even for the terminator.
    if (capacity == 0) return;
    size_t used = 0;
    const auto append = [&](const char* text) {
        // Copies at most capacity - 1 characters in all, so the terminator always fits and a long
        // list is cut short.
        for (; *text != '\0' && used + 1 < capacity; ++text) out[used++] = *text;
    };
    const auto add = [&](const char* name) {
        if (used > 0) append(", ");
        append(name);
    };
    add("A-Z");
    add("0-9");
    add("Num0-Num9");
    // With F3, F6, F7, F11 and F12 reserved, this adds F1, F2, F4, F5, F8, F9 and F10.
    for (uint32_t key = VK_F1; key <= VK_F12; ++key) {
        if (made_name(key) != nullptr) add(made_name(key));
    }
    for (const NamedKey& k : OTHER_KEYS) add(k.name);
    out[used] = '\0';
}
