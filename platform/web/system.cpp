// The message box: a page cannot wait for a box without stopping itself, so
// the text goes to the page's message line and the console, and the call
// returns at once, as the platform allows where no box can be shown.
#include <emscripten/emscripten.h>

#include "platform/platform.h"

namespace {

EM_JS(void, show_on_page, (const char* caption, const char* text), {
    var said = UTF8ToString(caption) + ": " + UTF8ToString(text);
    console.log(said);
    if (Module.onMessage) Module.onMessage(said);
});

}  // namespace

void PlatformMessageBox(const char* text, const char* caption) {
    show_on_page(caption != nullptr ? caption : "", text != nullptr ? text : "");
}
