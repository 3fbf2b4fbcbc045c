// The screens that are pages rather than the arena: the destroyed player,
// the completed level, the help text and the main menu with its field of
// dots. The frame renderer clears the frame and calls the page of the
// current GameState; pitch is in bytes.
#pragma once

#include <cstdint>

// Columns of level text shown from x = 21: 21 + 77 * 8 = 637.
constexpr int32_t LEVEL_TEXT_COLUMNS = 77;
// Lines of level text shown under the title.
constexpr int32_t LEVEL_TEXT_ROWS = 13;
// A help line shows whole up to this many bytes, its line feed included.
constexpr int32_t HELP_LINE_MAX_BYTES = 78;
// Help lines on the page; with fewer the page does not scroll.
constexpr int32_t HELP_PAGE_LINES = 20;
// The last row of the menu's field that is shown.
constexpr int32_t MENU_FIELD_LAST_ROW = 405;

void DrawDestroyedPage(uint8_t* frame, int32_t pitch);
void DrawLevelDonePage(uint8_t* frame, int32_t pitch);
void DrawHelpPage(uint8_t* frame, int32_t pitch);
// The field of dots, the menu's buttons and, while it is open, the quit
// confirmation. The field's step is the caller's, before it draws.
void DrawMenuPage(uint8_t* frame, int32_t pitch);
