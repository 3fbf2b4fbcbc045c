// The two languages of the game's texts: its own Russian and English. Every
// text the code draws comes from the table of the language in use; the data
// files of each language live in a folder of their own (data_folder).
#pragma once

#include <cstdint>

enum GameLanguage : int32_t { LANGUAGE_RUSSIAN = 0, LANGUAGE_ENGLISH = 1 };

// The language in use, set once before the window is made; Russian unless
// the player's choice or desktop says otherwise.
extern GameLanguage game_language;

// The screen texts of one language, as single-byte Windows-1251 strings.
struct GameTexts {
    const char* data_folder;  // "" for the game's own files, else "en"
    const char* help_button;
    const char* exit_button;
    const char* back_to_menu_button;
    const char* intro_button;
    const char* new_game_button;
    const char* continue_button;
    const char* yes_button;
    const char* no_button;
    const char* defeat;
    const char* new_game;
    const char* level_passed;  // followed by the level's number and a blank
    const char* game_finished;
    const char* scroll_hint;
    const char* really_quit;
    const char* level_cleared;
};

const GameTexts& texts_of(GameLanguage language);
inline const GameTexts& game_texts() { return texts_of(game_language); }
