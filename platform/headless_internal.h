// What the parts of the headless back end share among themselves.
#pragma once

#include <cstdint>

// Whether the calls named by the failure bit are made to fail.
bool headless_failing(uint32_t failure);

// Moves the tick count on (a paced display's shown frame).
void headless_advance_clock(uint32_t milliseconds);

// Each part forgets its own state.
void headless_reset_window();
void headless_reset_display();
