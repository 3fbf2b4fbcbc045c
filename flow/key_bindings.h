// Which keys do what: the player's actions and the keys bound to them, by
// default the game's own keys. The keyboard and the mouse button look their
// key up here; the settings file may bind others.
#pragma once

#include <cstddef>
#include <cstdint>

enum KeyAction : int32_t {
    KEY_FORWARD,
    KEY_BACK,
    KEY_LEFT,
    KEY_RIGHT,
    KEY_TURN_LEFT,
    KEY_TURN_RIGHT,
    KEY_FIRE,
    KEY_HELP,
    KEY_MENU,
    KEY_ACTION_COUNT,
    KEY_NO_ACTION = -1,
};

// The left mouse button, bindable like a key (its virtual-key code).
constexpr uint32_t VK_LBUTTON = 0x01;

constexpr int32_t KEYS_PER_ACTION = 4;

// Each action's keys, 0 for an unused place. A key belongs to one action
// at most.
struct KeyBindings {
    uint32_t keys[KEY_ACTION_COUNT][KEYS_PER_ACTION];
};

// The game's own keys: W or Up forward, S or Down back, A and D sideways,
// the arrows turn, the left mouse button fires, F1 help, Escape the menu.
KeyBindings default_key_bindings();

// The bindings in use; the defaults until the settings are read.
extern KeyBindings key_bindings;

// The action the key is bound to in key_bindings, or KEY_NO_ACTION.
KeyAction action_of_key(uint32_t key);

// The settings' name of an action ("forward", "turn_left", ...), and back
// (KEY_NO_ACTION for a name that is none).
const char* action_name(KeyAction action);
KeyAction action_from_name(const char* name);

// A key's name ("W", "Up", "F1", "Space", "MouseLeft"...), and back, the
// name in any letter case; 0 for a name that is none. Keys the game keeps
// for itself (F3, F6, F7, F11, F12) have no name here.
const char* key_name(uint32_t key);
uint32_t key_from_name(const char* name);

// All key names, separated by ", ", for the settings file's comment.
void list_key_names(char* out, size_t capacity);
