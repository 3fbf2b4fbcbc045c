// A library that is no bot plug-in: it exports something else.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t bot_walk(int32_t x) { return x; }
