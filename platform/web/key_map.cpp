#include "platform/web/key_map.h"

#include <cstring>

#include "platform/platform.h"

namespace {

struct NamedKey {
    const char* code;
    uint32_t key;
};

// The other keys a player may bind in the settings file.
constexpr NamedKey NAMED_KEYS[] = {
    {"Space", 0x20},        {"Enter", 0x0D},       {"NumpadEnter", 0x0D}, {"Tab", 0x09},
    {"Backspace", 0x08},    {"ShiftLeft", 0x10},   {"ShiftRight", 0x10},  {"ControlLeft", 0x11},
    {"ControlRight", 0x11}, {"Insert", 0x2D},      {"Delete", 0x2E},      {"Home", 0x24},
    {"End", 0x23},          {"PageUp", 0x21},      {"PageDown", 0x22},    {"Escape", VK_ESCAPE},
    {"ArrowLeft", VK_LEFT}, {"ArrowUp", VK_UP},    {"ArrowRight", VK_RIGHT}, {"ArrowDown", VK_DOWN},
};

// "PREFIX" followed by exactly one character from first to last: its offset
// from first, else -1.
int one_after(const char* code, const char* prefix, char first, char last) {
    const size_t length = std::strlen(prefix);
    if (std::strncmp(code, prefix, length) != 0) return -1;
    const char c = code[length];
    if (c < first || c > last || code[length + 1] != '\0') return -1;
    return c - first;
}

}  // namespace

uint32_t VirtualKeyFromCode(const char* code) {
    if (code == nullptr) return 0;
    int offset = one_after(code, "Key", 'A', 'Z');
    if (offset >= 0) return VK_A + static_cast<uint32_t>(offset);
    offset = one_after(code, "Digit", '0', '9');
    if (offset >= 0) return 0x30 + static_cast<uint32_t>(offset);
    offset = one_after(code, "Numpad", '0', '9');
    if (offset >= 0) return 0x60 + static_cast<uint32_t>(offset);
    // F1 to F9 have one digit, F10 to F12 two.
    offset = one_after(code, "F", '1', '9');
    if (offset >= 0) return VK_F1 + static_cast<uint32_t>(offset);
    offset = one_after(code, "F1", '0', '2');
    if (offset >= 0) return VK_F1 + 9 + static_cast<uint32_t>(offset);
    for (const NamedKey& named : NAMED_KEYS) {
        if (std::strcmp(code, named.code) == 0) return named.key;
    }
    return 0;
}
