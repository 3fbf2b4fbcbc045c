// The bot plug-in in the browser: a WebAssembly side module in the memory
// file system, bound at start with dlopen. The sample plug-in, rovbot.wasm,
// lies beside the program as librovbot.so does on Linux; a player's own one
// comes through the page and is named with --plugin. Before dlopen sees a
// file it is checked here: dlopen would take a module that imports what the
// game does not offer, and it would fail only at the first bot's move.
#include <dlfcn.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace {

// The sample plug-in, beside the program in the current folder.
constexpr const char* SAMPLE_PLUGIN = "/rovbot.wasm";

// The largest module taken for a plug-in. Browsers compile a module this
// small at once; the sample is a few hundred bytes.
constexpr int32_t LARGEST_PLUGIN_BYTES = 4 * 1024 * 1024;

// Why the file at path is no plug-in the game can bind, or an empty text.
EM_JS(void, plugin_fault, (const char* path, char* fault, int capacity, int largest), {
    var why = (function() {
        var bytes;
        try {
            bytes = FS.readFile(UTF8ToString(path));
        } catch (e) {
            return "it cannot be read (" + (e.code || e.message || e) + ")";
        }
        if (bytes.length > largest) return "it is too large for a plug-in (" + bytes.length + " bytes)";
        if (!WebAssembly.validate(bytes)) return "it is not a WebAssembly module";
        var module = new WebAssembly.Module(bytes);
        var sections = WebAssembly.Module.customSections;
        if (sections(module, "dylink.0").length == 0 && sections(module, "dylink").length == 0) {
            return "it is a WebAssembly module but not a plug-in (a plug-in is a side module, built with -sSIDE_MODULE=1)";
        }
        var exports = WebAssembly.Module.exports(module);
        if (!exports.some(function(e) { return e.name == "bot_move" && e.kind == "function"; })) {
            return "it has no bot_move";
        }
        var own = {};
        exports.forEach(function(e) { own[e.name] = true; });
        var missing = [];
        WebAssembly.Module.imports(module).forEach(function(i) {
            if (i.kind != "function" && i.kind != "global") return;
            var name = i.name;
            if (i.module == "env" && (name == "__memory_base" || name == "__table_base" || name == "__stack_pointer")) return;
            if (own[name] || name in asmLibraryArg || Module["_" + name]) return;
            if (missing.indexOf(name) < 0) missing.push(name);
        });
        if (missing.length > 0) return "it needs " + missing.slice(0, 5).join(", ") +
            (missing.length > 5 ? " and more" : "") + ", which the game does not offer to plug-ins";
        return "";
    })();
    stringToUTF8(why, fault, capacity);
});

void set_text(char* out, size_t capacity, const char* text) {
    if (out != nullptr && capacity > 0) std::snprintf(out, capacity, "%s", text);
}

// Checks and binds the plug-in at path: its bot_move, or null with the
// reason in fault.
PluginEntry bind(const char* path, char* fault, size_t capacity) {
    char why[512] = "";
    plugin_fault(path, why, sizeof why, LARGEST_PLUGIN_BYTES);
    if (why[0] != '\0') {
        set_text(fault, capacity, why);
        return nullptr;
    }
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = dlerror();
        set_text(fault, capacity, error != nullptr ? error : "the page cannot load it");
        return nullptr;
    }
    void* function = dlsym(library, "bot_move");
    if (function == nullptr) {
        set_text(fault, capacity, "it has no bot_move");
        dlclose(library);
        return nullptr;
    }
    // The module stays loaded for the rest of the game.
    return reinterpret_cast<PluginEntry>(function);
}

PluginEntry sample_bot_move = nullptr;

}  // namespace

PluginEntry WebSamplePluginEntry() { return sample_bot_move; }

bool PlatformBotPluginBound(char* file, size_t capacity) {
    set_text(file, capacity, SAMPLE_PLUGIN);
    char fault[512];
    if (sample_bot_move == nullptr) {
        sample_bot_move = bind(SAMPLE_PLUGIN, fault, sizeof fault);
        if (sample_bot_move == nullptr) std::fprintf(stderr, "%s: %s\n", SAMPLE_PLUGIN, fault);
    }
    return sample_bot_move != nullptr;
}

bool PlatformLoadBotPlugin(const char* path, PluginEntry* entry, char* file, char* fault, size_t capacity) {
    set_text(file, capacity, "");
    set_text(fault, capacity, "");
    *entry = bind(path, fault, capacity);
    if (*entry == nullptr) return false;
    set_text(file, capacity, path);
    return true;
}
