// The program as a player starts it: the command line, the settings file in
// its place, the desktop's language, a plug-in and a level of the player's
// own, on the headless back end in a fresh folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "game_program_fixture.h"
#include "shell/options.h"
#include "render/cp1251.h"
#include "shell/settings.h"

namespace {

// Heading 0 points up the screen: the rebound-key test walks this player forward and expects y to
// fall.
constexpr LevelActor PLAYER_FACING_UP = {320, 240, 0, 0, 16, 100};
constexpr LevelActor FAR_BOT = {100, 60, 90, 0, 10, 20};

// Reads in binary so the settings file is compared byte for byte with the defaults, line endings
// included.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the parent folders first, so the settings file can be written after a test removes the
// whole config folder; binary mode keeps a lone carriage return exactly as given.
void write_text(const std::string& path, const std::string& text) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::ofstream(path, std::ios::binary) << text;
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Every test here runs in a temporary folder with the locale variables and HOME cleared and
// XDG_CONFIG_HOME pointed inside it, so the settings path is config_/arena/settings.ini and
// nothing on the host can choose the language or the settings.
class ProgramChoices : public GameProgramTest {
protected:
    void SetUp() override {
        GameProgramTest::SetUp();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        config_ = dir_.path() + "/config";
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        settings_ = config_ + "/arena/settings.ini";
    }
    // Puts each saved variable back, or unsets it when it was unset before, so the host's
    // environment is left as it was found.
    void TearDown() override {
        GameProgramTest::TearDown();
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1); else unsetenv(name.c_str());
        }
    }

    // PrepareGameProgram with these words after the program's name.
    static int32_t prepare(const std::vector<const char*>& words, GameOptions& options) {
        // The program name sits in slot 0; the array holds it and up to 15 words.
        const char* argv[16] = {"arena"};
        int argc = 1;
        for (const char* word : words) argv[argc++] = word;
        return PrepareGameProgram(argc, argv, options);
    }
    static void start(const std::vector<const char*>& words) {
        GameOptions options;
        // StartPreparedGame is only reached once the command line has been accepted.
        ASSERT_EQ(prepare(words, options), PROGRAM_GOES_ON);
        ASSERT_TRUE(StartPreparedGame(options));
    }
    void play_level_one() {
        // Escape leaves the menu for play; drain lets the queued messages be handled before the
        // state is checked.
        key(VK_ESCAPE);
        drain();
        ASSERT_EQ(world.GameState, PLAYING);
    }

    std::string config_, settings_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Rows run from the strongest source down: --lang beats the settings file, which beats LC_ALL,
// then LC_MESSAGES, then LANG. The first row is English although the file and LANG say Russian; in
// the fifth, LC_ALL's German hides LC_MESSAGES's Russian and gives English; "auto" in the file
// falls through to the desktop; a C locale, or no locale at all, gives Russian.
TEST_F(ProgramChoices, TheLanguageComesFromTheOptionTheSettingOrTheDesktop) {
    const struct {
        const char* option;   // the --lang value, or null
        const char* setting;  // the settings file's language, or null
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        GameLanguage language;
    } cases[] = {
        {"en", "ru", nullptr, nullptr, "ru_RU.UTF-8", LANGUAGE_ENGLISH},
        {"ru", nullptr, nullptr, nullptr, "en_GB.UTF-8", LANGUAGE_RUSSIAN},
        {nullptr, "en", nullptr, nullptr, "ru_RU.UTF-8", LANGUAGE_ENGLISH},
        {nullptr, "auto", nullptr, nullptr, "en_GB.UTF-8", LANGUAGE_ENGLISH},
        {nullptr, nullptr, "de_DE.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", LANGUAGE_ENGLISH},
        {nullptr, nullptr, nullptr, "en_GB.UTF-8", "ru_RU.UTF-8", LANGUAGE_ENGLISH},
        {nullptr, nullptr, "", "", "en_GB.UTF-8", LANGUAGE_ENGLISH},  // empty counts as unset
        {nullptr, nullptr, nullptr, nullptr, "ru_RU.UTF-8", LANGUAGE_RUSSIAN},
        {nullptr, nullptr, nullptr, nullptr, "de_DE.UTF-8", LANGUAGE_ENGLISH},
        {nullptr, nullptr, "C", nullptr, "en_GB.UTF-8", LANGUAGE_RUSSIAN},
        {nullptr, nullptr, nullptr, nullptr, "C", LANGUAGE_RUSSIAN},
        {nullptr, nullptr, nullptr, nullptr, nullptr, LANGUAGE_RUSSIAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option ? c.option : "-") + " " + (c.setting ? c.setting : "-") + " " +
                     (c.lc_all ? c.lc_all : "-") + " " + (c.lc_messages ? c.lc_messages : "-") + " " +
                     (c.lang ? c.lang : "-"));
        forget_run();
        // Each row begins with no config folder, so only this row's setting is read.
        std::filesystem::remove_all(config_);
        if (c.setting != nullptr) write_text(settings_, std::string("language = ") + c.setting + "\n");
        const std::pair<const char*, const char*> env[] = {
            {"LC_ALL", c.lc_all}, {"LC_MESSAGES", c.lc_messages}, {"LANG", c.lang}};
        for (const auto& [name, value] : env) {
            if (value != nullptr) setenv(name, value, 1); else unsetenv(name);
        }
        GameOptions options;
        const std::vector<const char*> words =
            c.option != nullptr ? std::vector<const char*>{"--lang", c.option} : std::vector<const char*>{};
        // The language is settled by PrepareGameProgram alone; no game is started.
        ASSERT_EQ(prepare(words, options), PROGRAM_GOES_ON);
        EXPECT_EQ(game_language, c.language);
    }
}

// With English chosen the captions are English and en/g_help.dat replaces the help text, while the
// level, which en/ lacks, comes from the working folder.
TEST_F(ProgramChoices, EnglishTextsAndDataWithTheGamesOwnFilesWhereEnglishHasNone) {
    write_level(1, {PLAYER_FACING_UP});
    std::filesystem::create_directory("en");
    write_scrambled("en/g_help.dat", crlf_lines({"English help"}));
    start({"--lang", "en"});
    EXPECT_STREQ(world.buttons[0].caption, "Help");
    EXPECT_STREQ(world.buttons[6].caption, "   YES");
    // lines holds pointers into the text, so lines[1] to lines[2] spans the file's line with its
    // newline.
    ASSERT_EQ(world.help_text.line_count, 3);  // the version line, the file's line, the empty last
    EXPECT_EQ(std::string(world.help_text.lines[1], world.help_text.lines[2]), "English help\n");
    // No English level 1: the folder's own is played.
    play_level_one();
    EXPECT_EQ(std::string(world.level_text), "level 1\n");
    EXPECT_TRUE(has_line(log_lines(), "language: en (as --lang asks)"));
    GameShutdown();
}

// The first start writes the defaults into a folder only its owner may enter. A later start reads
// an existing file without rewriting it, logs an unknown name with its line number and skips that
// line. A command-line option outranks the file.
TEST_F(ProgramChoices, TheFirstStartWritesTheSettingsAndNoStartOverwritesThem) {
    start({});
    GameShutdown();
    EXPECT_EQ(file_text(settings_), default_settings_text());
    EXPECT_TRUE(has_line(log_lines(), "settings: wrote the defaults to " + settings_));
    // Masking with perms::all drops the special bits, leaving read, write and search for the owner
    // alone.
    EXPECT_EQ(std::filesystem::status(config_ + "/arena").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    forget_run();
    write_text(settings_, "display = window\nkeys = none\n");
    start({});
    EXPECT_TRUE(display_in_window);
    GameShutdown();
    EXPECT_EQ(file_text(settings_), "display = window\nkeys = none\n");
    const std::vector<std::string> lines = log_lines();
    EXPECT_TRUE(has_line(lines, "settings: " + settings_));
    EXPECT_TRUE(has_line(lines, "settings, line 2: unknown setting 'keys'; the line is ignored"));

    // The command line wins over the file.
    forget_run();
    start({"--fullscreen"});
    EXPECT_FALSE(display_in_window);
    GameShutdown();
}

TEST_F(ProgramChoices, AReboundKeyMovesThePlayerAndTheOldOneNoLonger) {
    write_level(1, {PLAYER_FACING_UP});
    write_text(settings_, "key_forward = I\nkey_turn_right = L\n");
    start({});
    play_level_one();
    key(VK_W);
    EXPECT_EQ(world.move_keys, 0);
    ASSERT_TRUE(HeadlessKeyDown('I'));
    drain();
    EXPECT_EQ(world.move_keys, MOVE_FORWARD);
    const int32_t y = player().y;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(HeadlessFireTimer());
    EXPECT_LT(player().y, y) << "the player walked up";
    ASSERT_TRUE(HeadlessKeyUp('I'));
    drain();
    EXPECT_EQ(world.move_keys, 0);
    key('L');
    drain();
    EXPECT_EQ(player().heading, 15);
    GameShutdown();
}

// The turn is the mouse's dx times the sensitivity: 30 at 2 gives 60, and -10 at 2 gives -20, held
// as 340. Three moves of 1 at 0.5 give 0.5, 1.0 and 1.5 degrees, ending at 1, which shows the
// fractions are kept between moves rather than each rounded to 0.
TEST_F(ProgramChoices, MouseSensitivityScalesTheTurn) {
    const struct {
        const char* sensitivity;
        std::vector<int32_t> moves;
        int32_t heading;
    } cases[] = {
        {"1", {30}, 30},
        {"2", {30}, 60},
        {"0.5", {30}, 15},
        {"0.5", {1, 1, 1}, 1},  // parts of a degree add up
        {"2", {-10}, 340},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sensitivity);
        forget_run();
        write_level(1, {PLAYER_FACING_UP});
        write_text(settings_, std::string("mouse_sensitivity = ") + c.sensitivity + "\n");
        start({});
        play_level_one();
        for (int32_t dx : c.moves) {
            HeadlessMoveMouse(dx, 0);
            ASSERT_FALSE(pass());
        }
        EXPECT_EQ(player().heading, c.heading);
        GameShutdown();
    }
}

// Refused words exit with EXIT_BAD_OPTIONS and an error beginning "arena: ", with the usage hint
// after malformed options but not after a missing level file; --help and --version exit 0 and
// print to standard output. No row may open a window or write the log or the settings.
TEST_F(ProgramChoices, ACommandLineTheGameDoesNotTakeEndsWithTwoAndNothingShown) {
    const struct {
        std::vector<const char*> words;
        int32_t code;
        bool hint;  // the usage hint follows the error
    } cases[] = {
        {{"--bogus"}, EXIT_BAD_OPTIONS, true},
        {{"--lang", "de"}, EXIT_BAD_OPTIONS, true},
        {{"--level", "12"}, EXIT_BAD_OPTIONS, true},
        {{"--level", "no-such-level.txt"}, EXIT_BAD_OPTIONS, false},
        {{"--help"}, 0, false},
        {{"--version"}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[0]);
        forget_run();
        GameOptions options;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_EQ(prepare(c.words, options), c.code);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.code == EXIT_BAD_OPTIONS) {
            // rfind from position 0 is a starts-with test.
            EXPECT_EQ(err.rfind("arena: ", 0), 0u) << err;
            EXPECT_EQ(err.find("\nTry 'arena --help' for the options.\n") != std::string::npos, c.hint) << err;
        } else {
            EXPECT_NE(out.find("arena"), std::string::npos);
        }
        EXPECT_EQ(HeadlessWindow(), nullptr);
        EXPECT_FALSE(std::filesystem::exists("Log.txt"));
        EXPECT_FALSE(std::filesystem::exists(settings_)) << "nothing is written for a refused command line";
    }
}

// A plug-in given by --plugin replaces the linked one: STILL_PLUGIN leaves the bot where it stood
// and is logged by its canonical path. A plug-in lacking a bot move, a missing file or a folder
// passes PrepareGameProgram but makes StartPreparedGame fail, telling why on standard error and in
// the log, before any window.
TEST_F(ProgramChoices, APluginOfThePlayersOwnPlaysAndOneWithoutBotMoveIsRefused) {
    // With the plug-in the program was linked with, the bot wanders off.
    write_level(1, {PLAYER_FACING_UP, FAR_BOT});
    start({});
    play_level_one();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(HeadlessFireTimer());
    // The position is folded into x * 1000 + y so one comparison catches a change of either
    // coordinate while y stays under 1000.
    EXPECT_NE(world.actors[1].x * 1000 + world.actors[1].y, FAR_BOT.x * 1000 + FAR_BOT.y);
    GameShutdown();

    forget_run();
    start({"--plugin", STILL_PLUGIN});
    EXPECT_TRUE(has_line(log_lines(), "bot plug-in: " + std::filesystem::canonical(STILL_PLUGIN).string()));
    play_level_one();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(HeadlessFireTimer());
    EXPECT_EQ(world.actors[1].x, FAR_BOT.x);
    EXPECT_EQ(world.actors[1].y, FAR_BOT.y);
    GameShutdown();

    for (const char* plugin : {NO_BOT_MOVE_PLUGIN, "no-such-plugin.so", "."}) {
        SCOPED_TRACE(plugin);
        forget_run();
        GameOptions options;
        ASSERT_EQ(prepare({"--plugin", plugin}, options), PROGRAM_GOES_ON);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(StartPreparedGame(options));
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string line = "bot plug-in " + std::string(plugin) + " cannot be used: ";
        EXPECT_EQ(err.rfind("arena: " + line, 0), 0u) << err;
        const std::vector<std::string> lines = log_lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(line, 0) == 0; }));
        EXPECT_EQ(HeadlessWindow(), nullptr);
    }
}

// A level file's number comes from its name: level4.txt plays as level 4, while a packed file
// named otherwise stands for level 1. A bare number loads the working folder's level; a file that
// fails to load shows LOAD_FAILED, and the log gives the path and line of the fault.
TEST_F(ProgramChoices, ALevelFileStartsThatLevelAsASourceOrPacked) {
    write_level(1, {PLAYER_FACING_UP});
    write_level(4, {PLAYER_FACING_UP});
    const std::string source =
        "MH103\nam\n0\nnp\n0\nnw\n0\npjs\np-j\n200\n300\n90\n0\n12\n100\nwalls\ncw-al\n0\n5\n0\n5\n"
        "portal\n290\n350\n100\n160\nnazur\nМой уровень\ntheend\n";
    write_text("mine/level4.txt", source);
    start({"--level", "mine/level4.txt"});
    EXPECT_EQ(world.GameState, PLAYING);
    EXPECT_EQ(world.level, 4);
    EXPECT_EQ(player().x, 200);
    // The Russian level text is expected converted to CP1251.
    EXPECT_EQ(std::string(world.level_text), std::string(cp1251("Мой уровень").c_str()) + "\n");
    // The last log line reports the level and the player's starting x and y.
    EXPECT_EQ(log_lines().back(), "debug, where? level=4, x=200, y=300");
    GameShutdown();

    // Packed, named otherwise: it stands for level 1.
    forget_run();
    write_scrambled("mine/test.dat", crlf_lines({"MH103", "am", "0", "np", "0", "nw", "0", "pjs", "p-j", "111", "222",
                                                 "0", "0", "12", "100", "walls", "cw-al", "0", "5", "0", "5",
                                                 "portal", "1", "2", "3", "4", "nazur", "theend"}));
    start({"--level", "mine/test.dat"});
    EXPECT_EQ(world.level, 1);
    EXPECT_EQ(player().x, 111);
    GameShutdown();

    // A number starts the folder's own level; one that does not load shows
    // the load failure and the log says why.
    forget_run();
    start({"--level", "4"});
    EXPECT_EQ(world.GameState, PLAYING);
    EXPECT_EQ(world.level, 4);
    GameShutdown();

    forget_run();
    write_text("broken.txt", "MH103\nam\n0\nnp\n\n");
    start({"--level", "broken.txt"});
    EXPECT_EQ(world.GameState, LOAD_FAILED);
    GameShutdown();
    const std::vector<std::string> lines = log_lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l == "cannot load the level: broken.txt:6: error: expected \"nw\", found an empty line";
    })) << ::testing::PrintToString(lines);

    // A source the game cannot hold is refused before anything is shown.
    forget_run();
    // The file's first line ends in CR LF and is taken; its second holds a carriage return with no
    // line feed after it, so PrepareGameProgram refuses the file before anything is started.
    write_text("bad.txt", "MH103\r\nam\r0\n");
    GameOptions options;
    testing::internal::CaptureStderr();
    EXPECT_EQ(prepare({"--level", "bad.txt"}, options), EXIT_BAD_OPTIONS);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "arena: --level: bad.txt: line 2: a carriage return without a line feed\n");
}

}  // namespace
