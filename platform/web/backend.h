// State shared by the files of the web back end. The page has one canvas,
// so the back end is one record, as on the other back ends. Everything runs
// on the browser's one thread: input arrives in event callbacks between the
// browser's calls of the main loop and of the timer.
#pragma once

#include <cstdint>

#include "platform/message_queue.h"
#include "platform/platform.h"
#include "platform/whole_scale.h"

// The canvas the game draws into, as html5.h names elements.
constexpr const char* CANVAS_TARGET = "#canvas";

// A window handle points at this.
struct PlatformWindow {
    WindowProcedure procedure;
    bool alive;  // between WM_CREATE and its destruction
};

struct WebBackend {
    PlatformWindow window;
    MessageQueue queue;
    bool callbacks_set;
    char display_fault[160];

    // The frame: 5-6-5 pixels the game writes, and the RGBA copy the canvas
    // is given. Both are made with the surface, never during play.
    int32_t frame_width;
    int32_t frame_height;
    uint16_t* surface;
    uint8_t* rgba;
    bool display_set;
    bool locked;
    uint32_t frames_shown;

    bool mouse_open;
    bool pointer_captured;
    int32_t motion_x;  // relative motion since the last read
    int32_t motion_y;
    int32_t wheel;
    double wheel_rest;  // scrolling not yet worth a whole notch
    uint8_t buttons[4];
    intptr_t pointer_position;  // where the pointer was last seen, packed
};

extern WebBackend web_backend;

// Sizes the canvas on the page: the frame at the largest whole scale that
// fits the room its box gives, centred, black bars around it.
void FitCanvasToPage();

// Registers the page's keyboard, mouse and resize callbacks (once).
void ListenToThePage();

// 5-6-5 to RGBA with each channel's bits repeated into the low ones, so that
// white is 255 and the top bits read back as the 5-6-5 value.
void ConvertFrameToRgba(const uint16_t* from, uint8_t* to, int32_t pixels);

// Removes every callback ListenToThePage registered: a game that has ended
// hears nothing more.
void StopListeningToThePage();
