// The window procedure of the game's one window: where the player acts on
// the game. Keys and mouse buttons become the player's controls and move the
// game between its screens; creation sets up the buttons, the menu's field
// of dots and the help text. It holds world_mutex for the handling of each
// message.
#pragma once

#include <cstdint>

#include "platform/platform.h"

intptr_t GameWindowProcedure(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
