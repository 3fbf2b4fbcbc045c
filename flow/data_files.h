// Where the game finds a data file of the language in use: a language other
// than the game's own keeps its levels and help in a folder of its own
// (en/ beside the Russian files); a file missing there is taken from the
// folder itself, as are files every language shares (the font).
#pragma once

#include <cstddef>

// The path of file_name for the language in use. False when no path can be
// formed; callers then treat the file as missing.
bool language_data_path(const char* file_name, char* out, size_t capacity);
