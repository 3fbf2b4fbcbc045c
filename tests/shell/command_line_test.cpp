// The command line, the language choice and the settings file's reading,
// each a table of what a player may type or write.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "flow/key_bindings.h"
#include "platform/platform.h"
#include "render/language.h"
#include "shell/language_choice.h"
#include "shell/options.h"
#include "shell/settings.h"

namespace {

// Builds an argv with the program name in slot 0 and the words after it, so at most 15 words fit.
// The parser's result goes to *ok, and the text it wrote into the 256-byte buffer goes to *error.
// The options are returned whether or not parsing succeeded.
GameOptions parsed(const std::vector<const char*>& words, bool* ok, std::string* error) {
    const char* argv[16] = {"arena"};
    int argc = 1;
    for (const char* word : words) argv[argc++] = word;
    GameOptions options;
    char text[256];
    *ok = parse_options(argc, argv, options, text, sizeof text);
    *error = text;
    return options;
}

// Each row lists what the words should leave in the options, with -1 for an option not given.
// Later words override earlier ones: "--window --fullscreen" ends with in_window 0, and "--level 3
// --level x.dat" ends with level_number back at -1 and only the file kept. Both the "--lang en"
// and "--lang=ru" spellings are taken, and 0 and 10 are the accepted ends of the level range.
TEST(CommandLine, EachOptionAndItsValue) {
    const struct {
        std::vector<const char*> words;
        int32_t language, in_window, level_number;
        const char *plugin, *level_file, *record_file;
        bool help, version;
    } cases[] = {
        {{}, -1, -1, -1, nullptr, nullptr, nullptr, false, false},
        {{"--lang", "en"}, LANGUAGE_ENGLISH, -1, -1, nullptr, nullptr, nullptr, false, false},
        {{"--lang=ru"}, LANGUAGE_RUSSIAN, -1, -1, nullptr, nullptr, nullptr, false, false},
        {{"--window"}, -1, 1, -1, nullptr, nullptr, nullptr, false, false},
        {{"--window", "--fullscreen"}, -1, 0, -1, nullptr, nullptr, nullptr, false, false},
        {{"--plugin", "my bot.so"}, -1, -1, -1, "my bot.so", nullptr, nullptr, false, false},
        {{"--level", "0"}, -1, -1, 0, nullptr, nullptr, nullptr, false, false},
        {{"--level=10"}, -1, -1, 10, nullptr, nullptr, nullptr, false, false},
        {{"--level", "mine.txt"}, -1, -1, -1, nullptr, "mine.txt", nullptr, false, false},
        {{"--level", "3", "--level", "x.dat"}, -1, -1, -1, nullptr, "x.dat", nullptr, false, false},
        {{"--record", "s.replay", "--lang", "en"}, LANGUAGE_ENGLISH, -1, -1, nullptr, nullptr, "s.replay", false,
         false},
        {{"--help"}, -1, -1, -1, nullptr, nullptr, nullptr, true, false},
        {{"--version"}, -1, -1, -1, nullptr, nullptr, nullptr, false, true},
    };
    for (const auto& c : cases) {
        bool ok = false;
        std::string error;
        const GameOptions o = parsed(c.words, &ok, &error);
        // Only the first word labels a failing row; the empty row shows as (none).
        SCOPED_TRACE(c.words.empty() ? "(none)" : c.words[0]);
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(o.language, c.language);
        EXPECT_EQ(o.in_window, c.in_window);
        EXPECT_EQ(o.level_number, c.level_number);
        EXPECT_STREQ(o.plugin, c.plugin);
        EXPECT_STREQ(o.level_file, c.level_file);
        EXPECT_STREQ(o.record_file, c.record_file);
        EXPECT_EQ(o.show_help, c.help);
        EXPECT_EQ(o.show_version, c.version);
    }
}

// Every refusal quotes the word it could not take. "--windowed" is not read as --window, "11" lies
// just past 0 to 10, and an empty --level value gets its own message rather than being tried as a
// file name.
TEST(CommandLine, WhatItDoesNotTakeIsNamedInOneLine) {
    const struct {
        std::vector<const char*> words;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--windowed"}, "unknown option '--windowed'"},
        {{"level3.dat"}, "unexpected argument 'level3.dat'"},
        {{"--lang", "de"}, "--lang takes ru or en, not 'de'"},
        {{"--lang"}, "option --lang needs a value"},
        {{"--lang="}, "--lang takes ru or en, not ''"},
        {{"--window=yes"}, "option --window takes no value"},
        {{"--level", "11"}, "--level takes a level from 0 to 10 or a file, not '11'"},
        {{"--level", "0099"}, "--level takes a level from 0 to 10 or a file, not '0099'"},
        {{"--level", ""}, "--level needs a level number or a file"},
        {{"--plugin="}, "--plugin needs the path of a plug-in"},
        {{"--record"}, "option --record needs a value"},
    };
    for (const auto& c : cases) {
        bool ok = true;
        std::string error;
        parsed(c.words, &ok, &error);
        EXPECT_FALSE(ok) << c.words[0];
        EXPECT_EQ(error, c.error);
        // A message must fit on one line, so it may contain no newline anywhere.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// The command-line option wins over the settings file, which wins over the desktop locale string.
// A locale is Russian when it is "ru" alone or "ru" followed by a region or code set, so "ru_UA"
// is Russian and "run" is English. Other named locales give English, while C, C.UTF-8, POSIX, an
// empty string or no value at all give Russian.
TEST(LanguageChoice, TheOptionThenTheSettingThenTheDesktop) {
    const int32_t none = OPTION_NOT_GIVEN;
    const struct {
        int32_t option, setting;
        const char* desktop;
        GameLanguage language;
    } cases[] = {
        {LANGUAGE_ENGLISH, LANGUAGE_RUSSIAN, "ru_RU.UTF-8", LANGUAGE_ENGLISH},
        {LANGUAGE_RUSSIAN, LANGUAGE_ENGLISH, "en_GB.UTF-8", LANGUAGE_RUSSIAN},
        {none, LANGUAGE_ENGLISH, "ru_RU.UTF-8", LANGUAGE_ENGLISH},
        {none, LANGUAGE_RUSSIAN, "de_DE.UTF-8", LANGUAGE_RUSSIAN},
        {none, none, "ru_RU.UTF-8", LANGUAGE_RUSSIAN},
        {none, none, "ru", LANGUAGE_RUSSIAN},
        {none, none, "ru_UA", LANGUAGE_RUSSIAN},
        {none, none, "en_GB.UTF-8", LANGUAGE_ENGLISH},
        {none, none, "de_DE.UTF-8", LANGUAGE_ENGLISH},
        {none, none, "en", LANGUAGE_ENGLISH},
        {none, none, "run", LANGUAGE_ENGLISH},  // not "ru" followed by a region or code set
        {none, none, "C", LANGUAGE_RUSSIAN},
        {none, none, "C.UTF-8", LANGUAGE_RUSSIAN},
        {none, none, "POSIX", LANGUAGE_RUSSIAN},
        {none, none, "", LANGUAGE_RUSSIAN},
        {none, none, nullptr, LANGUAGE_RUSSIAN},
    };
    for (const auto& c : cases) {
        const LanguageChoice choice = choose_language(c.option, c.setting, c.desktop, "LANG");
        EXPECT_EQ(choice.language, c.language)
            << c.option << " " << c.setting << " " << (c.desktop != nullptr ? c.desktop : "(unset)");
        // Whatever the outcome, the choice carries a non-empty reason text.
        EXPECT_NE(choice.reason[0], '\0');
    }
}

// Pairs the parsed settings with the notes the parser left. lines() copies at most NOTE_LINES
// notes, even if count reports more.
struct ReadSettings {
    GameSettings settings;
    NoteLines notes;
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (int32_t i = 0; i < notes.count && i < NOTE_LINES; ++i) out.emplace_back(notes.lines[i]);
        return out;
    }
};

// Hands the parser the text with its length and starts from default-constructed settings, so each
// test sees only what its lines change.
ReadSettings read(const std::string& text) {
    ReadSettings r;
    parse_settings(text.data(), text.size(), r.settings, r.notes);
    return r;
}

// The generated settings text must parse without a single note and give exactly the defaults:
// language not given, not in a window, scale 0, sensitivity 1, and the default key table compared
// byte for byte.
TEST(SettingsFile, TheWrittenDefaultsReadBackAsTheDefaults) {
    const ReadSettings r = read(default_settings_text());
    EXPECT_EQ(r.notes.count, 0) << (r.notes.count > 0 ? r.notes.lines[0] : "");
    const GameSettings defaults;
    EXPECT_EQ(r.settings.language, OPTION_NOT_GIVEN);
    EXPECT_EQ(r.settings.in_window, 0);
    EXPECT_EQ(r.settings.window_scale, 0);
    EXPECT_EQ(r.settings.mouse_sensitivity, 1.0);
    EXPECT_EQ(std::memcmp(&r.settings.keys, &defaults.keys, sizeof defaults.keys), 0);
    // Every line a comment or a setting, none too wide for an editor.
    std::string text = default_settings_text();
    // Steps from one newline to the next, checking that no line is longer than 78 characters.
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        EXPECT_LE(end - at, 78u) << text.substr(at, end - at);
    }
}

// Names and values are read in any letter case, and surrounding spaces and a carriage return are
// dropped. A "#" comment may follow a value, and blank lines and lines starting with ";" are
// skipped, all without a note. "space" binds fire to code 0x20.
TEST(SettingsFile, EachSettingAndItsValues) {
    const ReadSettings r = read(
        "  Language = EN  \r\n"
        "KEY_Fire = space\n"
        "display=window\n"
        "window_scale = 3 # three times as large\n"
        "mouse_sensitivity = 2.5\n"
        "; an ini comment\n"
        "\n");
    EXPECT_EQ(r.lines(), std::vector<std::string>{});
    EXPECT_EQ(r.settings.language, LANGUAGE_ENGLISH);
    EXPECT_EQ(r.settings.in_window, 1);
    EXPECT_EQ(r.settings.window_scale, 3);
    EXPECT_EQ(r.settings.mouse_sensitivity, 2.5);
    EXPECT_EQ(r.settings.keys.keys[KEY_FIRE][0], 0x20u);
}

// Each bad line gives one note naming its line number, counted from 1 with comments included, and
// that setting keeps its default. A line with one bad key name, as in "W, Jump", is dropped whole,
// so the keys stay at their defaults. Five keys exceed the limit of four, and "1,5" is not read as
// a number.
TEST(SettingsFile, ABadLineIsNamedByItsNumberAndKeepsTheDefault) {
    const ReadSettings r = read(
        "# comment\n"
        "language = de\n"
        "display = window\n"
        "window_scale = 9\n"
        "mouse_sensitivity = 1,5\n"
        "mouse_sensitivity = 0\n"
        "volume = 3\n"
        "just words\n"
        "= 4\n"
        "key_forward = W, Jump\n"
        "key_fire = MouseLeft, F12\n"
        "key_menu = MouseLeft\n"
        "key_back =\n"
        "key_help = F2, F4, F5, F8, F9\n");
    EXPECT_EQ(r.lines(), (std::vector<std::string>{
                             "line 2: language is auto, ru or en, not 'de'; the line is ignored",
                             "line 4: window_scale is auto or 1 to 8, not '9'; the line is ignored",
                             "line 5: mouse_sensitivity is a number from 0.1 to 10, not '1,5'; the line is ignored",
                             "line 6: mouse_sensitivity is a number from 0.1 to 10, not '0'; the line is ignored",
                             "line 7: unknown setting 'volume'; the line is ignored",
                             "line 8: 'just words' is not \"key = value\"; the line is ignored",
                             "line 9: '= 4' names no setting; the line is ignored",
                             "line 10: unknown key name 'Jump'; the line is ignored",
                             "line 11: unknown key name 'F12'; the line is ignored",
                             "line 12: MouseLeft can only fire; the line is ignored",
                             "line 13: no key named for back; the line is ignored",
                             "line 14: more than four keys for help; the line is ignored",
                         }));
    const GameSettings defaults;
    EXPECT_EQ(r.settings.language, OPTION_NOT_GIVEN);
    EXPECT_EQ(r.settings.in_window, 1) << "the good line between the bad ones counts";
    EXPECT_EQ(r.settings.window_scale, 0);
    EXPECT_EQ(r.settings.mouse_sensitivity, 1.0);
    EXPECT_EQ(std::memcmp(&r.settings.keys, &defaults.keys, sizeof defaults.keys), 0);
}

TEST(SettingsFile, AKeyNamedForOneActionLeavesTheActionThatHadItByDefault) {
    const ReadSettings r = read(
        "key_fire = space, W\n"
        "key_forward = i\n"
        "key_back = Space\n"
        "key_menu = Q\n");
    EXPECT_EQ(r.lines(), (std::vector<std::string>{
                             "line 3: Space is already a key of fire; the line is ignored",
                         }));
    // action_of_key reads the global key_bindings, so the parsed table is installed here and the
    // defaults are put back before later tests run.
    key_bindings = r.settings.keys;
    const struct {
        uint32_t key;
        KeyAction action;
    } cases[] = {
        {0x20, KEY_FIRE},          {VK_W, KEY_FIRE},         {'I', KEY_FORWARD},    {VK_UP, KEY_NO_ACTION},
        {VK_S, KEY_BACK},          {VK_DOWN, KEY_BACK},      {'Q', KEY_MENU},       {VK_ESCAPE, KEY_NO_ACTION},
        {VK_LBUTTON, KEY_NO_ACTION}, {VK_F1, KEY_HELP},      {VK_A, KEY_LEFT},
    };
    for (const auto& c : cases) EXPECT_EQ(action_of_key(c.key), c.action) << key_name(c.key);
    key_bindings = default_key_bindings();

    // An action left with no key at all is worth a word in the log.
    const ReadSettings lost = read("key_fire = Escape\n");
    // Taking Escape for fire leaves menu with no key, and that is reported without a line number.
    EXPECT_EQ(lost.lines(), std::vector<std::string>{"menu has no key left: its keys were bound to other actions"});
}

// Every key code below 0x100 that has a name must read back to the same code, from that name and
// from its lower-case form.
TEST(KeyNames, EveryNamedKeyReadsBackInAnyLetterCase) {
    for (uint32_t key = 1; key < 0x100; ++key) {
        const std::string name = key_name(key);
        if (name.empty()) continue;
        EXPECT_EQ(key_from_name(name.c_str()), key) << name;
        std::string lower = name;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(key_from_name(lower.c_str()), key) << lower;
    }
    // The names of reserved function keys, an empty name, a modifier name and a key past F12 all
    // read as 0.
    for (const char* reserved : {"F3", "F6", "F7", "F11", "F12", "", "Alt", "F13"}) {
        EXPECT_EQ(key_from_name(reserved), 0u) << reserved;
    }
}

}  // namespace
