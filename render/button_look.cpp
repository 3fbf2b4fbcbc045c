/*
 * Draws the on-screen buttons. draw_button skips a button whose screen is not the current
 * GameState and picks its face colour; draw_button_look paints the face, four edge lines and the
 * caption; draw_screen_buttons hands each table entry to draw_button.
 */
#include "render/button_look.h"

#include "render/raster.h"
#include "render/text.h"

int32_t draw_button(const ScreenButton& button, uint8_t* frame, int32_t pitch) {
    if (button.screen != world.GameState) return BUTTON_ON_OTHER_SCREEN;
    uint16_t face = BUTTON_FACE;
    // Disabled is tested first, so a button both disabled and highlighted gets the disabled face.
    if (button.disabled == 1) {
        face = BUTTON_FACE_DISABLED;
    } else if (button.highlighted == 1) {
        face = BUTTON_FACE_HIGHLIGHTED;
    }
    draw_button_look(button, face, frame, pitch);
    return BUTTON_DRAWN;
}

void draw_button_look(const ScreenButton& button, uint16_t face, uint8_t* frame, int32_t pitch) {
    const Rect& r = button.area;
    FillRect16(r.left, r.right, r.top, r.bottom, face, frame, pitch);
    DrawLine16(r.left, r.top, r.left, r.bottom, BUTTON_EDGE_LIGHT, frame, pitch);
    DrawLine16(r.right, r.top, r.right, r.bottom, BUTTON_EDGE_DARK, frame, pitch);
    DrawLine16(r.left, r.top, r.right, r.top, BUTTON_EDGE_LIGHT, frame, pitch);
    DrawLine16(r.left, r.bottom, r.right, r.bottom, BUTTON_EDGE_DARK, frame, pitch);
    // Offsets formed wide: an area at the far end of the range must not wrap.
    const int64_t x = int64_t{r.left} + 2;
    const int64_t y = int64_t{r.top} + 2;
    // For example, left = INT32_MAX - 1 gives x = INT32_MAX + 1, so the caption is skipped while
    // face and edges are still drawn.
    if (x > INT32_MAX || y > INT32_MAX) return;
    DrawText(static_cast<int32_t>(x), static_cast<int32_t>(y), button.caption, BUTTON_CAPTION, frame, pitch);
}

void draw_screen_buttons(uint8_t* frame, int32_t pitch) {
    const int32_t count = list_button_count();
    // Indices 0..count-1; the results are ignored, since buttons of other screens simply draw
    // nothing.
    for (int32_t b = 0; b < count; ++b) draw_button(world.buttons[b], frame, pitch);
}
