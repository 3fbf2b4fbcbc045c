// The browser's key codes (KeyboardEvent.code, the key's place whatever the
// layout) as the game numbers its keys.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "flow/key_bindings.h"
#include "platform/platform.h"
#include "platform/web/key_map.h"

namespace {

// A key code: a prefix and what follows it.
std::array<char, 16> code_text(const char* prefix, const char* rest) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%s%s", prefix, rest);
    return text;
}

struct CodeCase {
    const char* code;
    uint32_t key;
};

TEST(WebKeyMap, CodesGiveTheGamesKeyNumbers) {
    const CodeCase cases[] = {
        {"KeyA", VK_A},          {"KeyW", VK_W},        {"KeyZ", 0x5A},        {"Digit0", 0x30},
        {"Digit9", 0x39},        {"Numpad0", 0x60},     {"Numpad9", 0x69},     {"F1", VK_F1},
        {"F9", 0x78},            {"F10", 0x79},         {"F11", VK_F11},       {"F12", VK_F12},
        {"Escape", VK_ESCAPE},   {"ArrowLeft", VK_LEFT}, {"ArrowUp", VK_UP},   {"ArrowRight", VK_RIGHT},
        {"ArrowDown", VK_DOWN},  {"Space", 0x20},       {"Enter", 0x0D},       {"NumpadEnter", 0x0D},
        {"ShiftRight", 0x10},    {"ControlLeft", 0x11}, {"PageDown", 0x22},    {"Delete", 0x2E},
        // Keys the game has no number for, and names that only look like one.
        {"F13", 0},  {"F0", 0},       {"F1 ", 0},         {"Key", 0},     {"KeyAA", 0}, {"keya", 0},
        {"Keya", 0}, {"Numpad10", 0}, {"NumpadAdd", 0},   {"Digit", 0},   {"AltLeft", 0},
        {"MetaLeft", 0}, {"IntlBackslash", 0}, {"", 0},
    };
    for (const CodeCase& c : cases) EXPECT_EQ(VirtualKeyFromCode(c.code), c.key) << '"' << c.code << '"';
    EXPECT_EQ(VirtualKeyFromCode(nullptr), 0u);
}

// Every key a player may bind in the settings file can be pressed in the
// page: some key code gives its number.
TEST(WebKeyMap, EveryBindableKeyHasACode) {
    static const char* const named[] = {"Space", "Enter", "Tab", "Backspace", "ShiftLeft", "ControlLeft",
                                        "Insert", "Delete", "Home", "End", "PageUp", "PageDown", "Escape",
                                        "ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown"};
    std::vector<std::array<char, 16>> codes;
    for (const char* name : named) codes.push_back(code_text(name, ""));
    for (char c = 'A'; c <= 'Z'; ++c) codes.push_back(code_text("Key", std::array<char, 2>{c, 0}.data()));
    for (char c = '0'; c <= '9'; ++c) {
        codes.push_back(code_text("Digit", std::array<char, 2>{c, 0}.data()));
        codes.push_back(code_text("Numpad", std::array<char, 2>{c, 0}.data()));
    }
    for (const char* f : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}) codes.push_back(code_text("F", f));
    for (uint32_t key = 1; key < 256; ++key) {
        // Mouse buttons come from the mouse, not from a key code.
        const char* name = key_name(key);
        if (name == nullptr || name[0] == '\0' || std::strncmp(name, "Mouse", 5) == 0) continue;
        bool pressed = false;
        for (const auto& code : codes) pressed = pressed || VirtualKeyFromCode(code.data()) == key;
        EXPECT_TRUE(pressed) << "no key code gives " << key_name(key);
    }
}

}  // namespace
