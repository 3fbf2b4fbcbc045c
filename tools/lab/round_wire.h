// A round's result as bytes, from the round's process to the lab over a
// pipe. Both ends are the lab's own code; the reader still checks every
// length against what it was given.
#pragma once

#include <string>

#include "tools/lab/battle.h"

void encode_round(const RoundResult& result, std::string& bytes);
bool decode_round(const std::string& bytes, RoundResult& result);
