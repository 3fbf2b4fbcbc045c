#include "flow/compose_frame.h"

#include <mutex>

#include "flow/menu_field.h"
#include "flow/message_handlers.h"
#include "flow/program_state.h"
#include "render/frame.h"
#include "sim/world.h"

int32_t ComposeFrame(uint8_t* frame, int32_t mouse_dx) {
    if (quit_requested != 0) return 0;
    const std::lock_guard<std::recursive_mutex> lock(world_mutex);
    StepMenuGridWhenDue();
    DrawFrame(frame);
    // After the drawing: the frame shows the heading the player had.
    turn_player_by_mouse(mouse_dx);
    return 1;
}
