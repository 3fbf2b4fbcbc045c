// The aiming phase of the tick: bots that see the player turn towards it and
// fire when lined up; the others ask the bot plug-in where to wander.
#pragma once

#include <cstdint>

void RunAimingPhase();

// Told every command the plug-in returns, in the order the tick asks, when
// set (a session being recorded); null otherwise.
using BotCommandHook = void (*)(int32_t command);
extern BotCommandHook bot_command_hook;
