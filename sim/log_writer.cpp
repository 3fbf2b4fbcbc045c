/*
 * Defines game_log, null until the shell sets a writer.
 */
#include "sim/log_writer.h"

LogWriter* game_log = nullptr;
