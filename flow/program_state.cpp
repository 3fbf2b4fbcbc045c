/*
 * Defines the shared quit flag, exit code and pitch, all zero at start.
 */
#include "flow/program_state.h"

int32_t quit_requested = 0;
int32_t exit_status = 0;
int32_t surface_pitch = 0;
