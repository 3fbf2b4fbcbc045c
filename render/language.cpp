#include "render/language.h"

#include "render/cp1251.h"

GameLanguage game_language = LANGUAGE_RUSSIAN;

namespace {

// The game's own texts, as they have always been.
constexpr auto RU_HELP = cp1251("Справка");
constexpr auto RU_EXIT = cp1251("Выход");
constexpr auto RU_BACK = cp1251("Вернуться в меню");
constexpr auto RU_INTRO = cp1251("Интро (не работает)");
constexpr auto RU_NEW_GAME_BUTTON = cp1251("Новая игра");
constexpr auto RU_CONTINUE = cp1251("Продолжить игру");
constexpr auto RU_YES = cp1251("   ДА");
constexpr auto RU_DEFEAT = cp1251("Проигрыш!!!!!");
constexpr auto RU_NEW_GAME = cp1251("Вы начинаете новую игру");
constexpr auto RU_LEVEL_PASSED = cp1251("Выиграш!!!!! вы прошли уровень ");
constexpr auto RU_GAME_FINISHED = cp1251(" и завершили игру!!!");
constexpr auto RU_SCROLL_HINT =
    cp1251("Используйте кнопки \"вверх\" и \"вниз\" или колёсико мыши для прокрутки ");
constexpr auto RU_REALLY_QUIT = cp1251("Вы действительно хотите выйти?");
constexpr auto RU_LEVEL_CLEARED = cp1251("Уровень очищен! следуйте дальше");

constexpr GameTexts RUSSIAN = {
    "",
    RU_HELP.c_str(),
    RU_EXIT.c_str(),
    RU_BACK.c_str(),
    RU_INTRO.c_str(),
    RU_NEW_GAME_BUTTON.c_str(),
    RU_CONTINUE.c_str(),
    RU_YES.c_str(),
    "   HET",  // "NO" spelled with the Latin letters H, E and T
    RU_DEFEAT.c_str(),
    RU_NEW_GAME.c_str(),
    RU_LEVEL_PASSED.c_str(),
    RU_GAME_FINISHED.c_str(),
    RU_SCROLL_HINT.c_str(),
    RU_REALLY_QUIT.c_str(),
    RU_LEVEL_CLEARED.c_str(),
};

// Each English text fits where its Russian one stands: the captions within
// their buttons, the page lines within the screen.
constexpr GameTexts ENGLISH = {
    "en",
    "Help",
    "Quit",
    "Back to menu",
    "Intro (not working)",
    "New game",
    "Continue game",
    "   YES",
    "   NO",
    "Defeat!!!!!",
    "You are starting a new game",
    "Victory!!!!! you have passed level ",
    " and finished the game!!!",
    "Use the \"up\" and \"down\" keys or the mouse wheel to scroll ",
    "Do you really want to quit?",
    "Level cleared! move on",
};

}  // namespace

const GameTexts& texts_of(GameLanguage language) {
    return language == LANGUAGE_ENGLISH ? ENGLISH : RUSSIAN;
}
