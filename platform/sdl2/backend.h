// State shared by the files of the SDL2 back end. The layer has one window,
// one display and one mouse, so the back end is one record.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/message_queue.h"
#include "platform/platform.h"
#include "platform/whole_scale.h"

// A window handle points at this.
struct PlatformWindow {
    SDL_Window* sdl = nullptr;
    WindowProcedure procedure = nullptr;
    bool alive = false;  // between WM_CREATE and its destruction
};

struct SdlBackend {
    bool video_started = false;
    PlatformWindow window;
    MessageQueue queue;
    bool fullscreen = true;
    int32_t window_scale = 1;  // out of full screen
    char display_fault[160] = "";
    bool close_passed_on = false;  // an outside close request already went to the game

    // The frame: its size in pixels is the renderer's logical size.
    int32_t frame_width = 640;
    int32_t frame_height = 480;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;  // the primary surface
    bool locked = false;
    bool surface_lost = false;
    uint32_t last_shown_ms = 0;  // SDL's clock when a frame was last shown

    bool mouse_open = false;
    bool pointer_captured = false;
    int32_t motion_x = 0;  // relative motion since the last read
    int32_t motion_y = 0;
    int32_t wheel = 0;
    uint8_t buttons[4] = {};
    intptr_t pointer_position = 0;  // where the pointer was last seen, packed
};

extern SdlBackend sdl_backend;

// Takes what SDL has gathered (keys, mouse, window events) into the message
// queue and the mouse state.
void GatherInput();

// Alt+Enter: full screen on the desktop, or a window of a whole-number scale.
void ToggleFullscreen();

// Out of full screen: a framed window at the largest whole scale up to
// wanted_scale that fits the desktop.
void MakeWindowed(int32_t wanted_scale);

// Gives SDL back once the window is destroyed and the display released.
void ShutDownVideoWhenUnused();
