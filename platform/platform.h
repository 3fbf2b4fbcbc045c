// The platform layer: the few services of the machine the game uses. The
// game above it never includes SDL; a back end (SDL2 for the real game,
// headless for tests and benchmarks) implements these functions.
#pragma once

#include <cstddef>
#include <cstdint>

// Shows a modal message box with one OK button and returns once it is
// dismissed (or at once when no display can show it).
void PlatformMessageBox(const char* text, const char* caption);

// Writes the current directory, NUL-terminated, into out. Returns its length,
// or 0 when it cannot be read or does not fit in capacity bytes.
size_t PlatformCurrentDirectory(char* out, size_t capacity);
