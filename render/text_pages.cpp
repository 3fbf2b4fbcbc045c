// The pages of text: the destroyed player, the completed level and help.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "render/button_look.h"
#include "render/language.h"
#include "render/pages.h"
#include "render/text.h"
#include "sim/world.h"

namespace {

constexpr uint16_t WHITE = 0xFFFF;
constexpr uint16_t HINT_YELLOW = 0xFFC0;

constexpr const char* HELP_LINE_TOO_LONG = "ERROR!! too long string!!";

void set_line(const char* text) {
    std::snprintf(world.line_buffer, sizeof world.line_buffer, "%s", text);
}

// Help line k into line_buffer, its line feed shown as a blank; a line too
// long for the page becomes an error notice. False when there is nothing
// to draw for it.
bool fetch_help_line(int64_t k) {
    const TextStore& help = world.help_text;
    if (help.lines == nullptr || k < 0 || k >= help.line_count) return false;
    const ptrdiff_t length = help.lines[k + 1] - help.lines[k];
    if (length <= 0) return false;
    if (length > HELP_LINE_MAX_BYTES) {
        set_line(HELP_LINE_TOO_LONG);
        return true;
    }
    std::memcpy(world.line_buffer, help.lines[k], static_cast<size_t>(length));
    if (world.line_buffer[length - 1] == '\n') world.line_buffer[length - 1] = ' ';
    world.line_buffer[length] = '\0';
    return true;
}

}  // namespace

void DrawDestroyedPage(uint8_t* frame, int32_t pitch) {
    set_line(game_texts().defeat);
    DrawText(301, 100, world.line_buffer, WHITE, frame, pitch);
}

void DrawLevelDonePage(uint8_t* frame, int32_t pitch) {
    char* line = world.line_buffer;
    if (world.level == 0) {
        set_line(game_texts().new_game);
    } else {
        std::snprintf(line, sizeof world.line_buffer, "%s%i ", game_texts().level_passed, world.level);
        if (world.level == world.last_level) {
            const size_t used = std::strlen(line);
            std::snprintf(line + used, sizeof world.line_buffer - used, "%s", game_texts().game_finished);
        }
    }
    DrawText(21, 100, line, WHITE, frame, pitch);

    // The text block: whole lines only (bytes after the last line feed are
    // not shown), each cut to what fits across the screen.
    const char* text = world.level_text;
    const size_t end = strnlen(text, sizeof world.level_text);
    size_t pos = 0;
    for (int32_t i = 0; i < LEVEL_TEXT_ROWS; ++i) {
        const void* feed = std::memchr(text + pos, '\n', end - pos);
        if (feed == nullptr) break;
        const size_t length = static_cast<size_t>(static_cast<const char*>(feed) - (text + pos));
        const size_t shown = std::min(length, static_cast<size_t>(LEVEL_TEXT_COLUMNS));
        std::memcpy(line, text + pos, shown);
        line[shown] = '\0';
        DrawText(21, 120 + 16 * i, line, WHITE, frame, pitch);
        pos += length + 1;
    }
}

void DrawHelpPage(uint8_t* frame, int32_t pitch) {
    const char* line = world.line_buffer;
    if (world.help_text.line_count < HELP_PAGE_LINES) {
        for (int32_t i = 0; i < HELP_PAGE_LINES; ++i) {
            if (fetch_help_line(i)) DrawText(0, 16 * i, line, WHITE, frame, pitch);
        }
    } else {
        // Scrolled by whole pixels: the top line loses its first s glyph
        // rows, the extra bottom line shows only its first s.
        const int32_t first = world.help_text.scroll_offset / 16;
        const int32_t s = world.help_text.scroll_offset % 16;
        for (int32_t i = 0; i <= HELP_PAGE_LINES; ++i) {
            if (!fetch_help_line(int64_t{first} + i)) continue;
            if (i == 0) {
                for (int32_t r = s; r < 16; ++r) DrawTextRow(0, r - s, r, line, WHITE, frame, pitch);
            } else if (i == HELP_PAGE_LINES) {
                for (int32_t r = 0; r < s; ++r) DrawTextRow(0, 320 - s + r, r, line, WHITE, frame, pitch);
            } else {
                DrawText(0, 16 * i - s, line, WHITE, frame, pitch);
            }
        }
    }
    DrawText(1, 336, game_texts().scroll_hint, HINT_YELLOW, frame, pitch);
    draw_screen_buttons(frame, pitch);
}
