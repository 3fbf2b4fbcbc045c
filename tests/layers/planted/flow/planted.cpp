// The game above the platform layer calls no system header of its own.
// Never built.
#include <unistd.h>

#include "flow/buttons.h"
