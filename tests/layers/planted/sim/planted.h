// A tree with wrong-way includes planted in it: the layer check must refuse
// it. Never built.
#pragma once

#include "sim/world.h"
#include "shell/globals.h"
