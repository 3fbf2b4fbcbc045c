// What the game asks of the player's system in the browser: the language
// the browser asks for, and the player told through the page.
#include <emscripten/emscripten.h>

#include <cstdio>

#include "platform/platform.h"

namespace {

EM_JS(void, browser_language, (char* name, int capacity), {
    var language = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    stringToUTF8(language, name, capacity);
});

EM_JS(void, tell_page, (const char* text, int is_error), {
    var said = UTF8ToString(text);
    if (said.endsWith("\n")) said = said.slice(0, -1);
    if (is_error) console.error(said); else console.log(said);
    if (is_error && Module.onMessage) Module.onMessage(said);
});

}  // namespace

void PlatformDesktopLanguage(char* name, char* where, size_t capacity) {
    if (name == nullptr || where == nullptr || capacity == 0) return;
    browser_language(name, static_cast<int>(capacity));
    std::snprintf(where, capacity, "%s", name[0] != '\0' ? "the browser's language" : "");
}

void PlatformTellUser(const char* text, bool is_error) {
    if (text != nullptr) tell_page(text, is_error ? 1 : 0);
}
