// arena-data: the project's data tool. Packs readable UTF-8 sources into
// the scrambled files the game reads, unpacks them again, and checks level
// files the way the game loads them.
//
// Exit codes: 0 done, 1 a bad file (or one that could not be read or
// written), 2 bad usage.

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "arena_version.h"
#include "flow/line_reader.h"
#include "flow/text_packing.h"
#include "tools/file_io.h"
#include "tools/font_source.h"
#include "tools/level_check.h"
#include "tools/text_codec.h"

namespace {

// The process exit codes, the same three that TOOL_HELP lists.
constexpr int EXIT_DONE = 0;
constexpr int EXIT_BAD_FILE = 1;
constexpr int EXIT_USAGE = 2;

const char* const TOOL_HELP =
    "Usage: arena-data COMMAND [ARGS...]\n"
    "       arena-data COMMAND --help\n"
    "       arena-data --version\n"
    "\n"
    "The data tool of the arena game.\n"
    "\n"
    "Commands:\n"
    "  pack         UTF-8 text into a game file (Windows-1251, CR LF, scrambled)\n"
    "  unpack       a game file back into readable UTF-8 text\n"
    "  check-level  load a level the way the game does and report problems\n"
    "  font         the font's readable source into the game's font, or a font\n"
    "               file (a PSF console font) into a source\n"
    "\n"
    "Exit codes: 0 done, 1 a bad file, 2 bad usage.\n";

const char* const PACK_HELP =
    "Usage: arena-data pack [--force] SOURCE PACKED\n"
    "\n"
    "Turns the UTF-8 text SOURCE (LF or CR LF line ends) into the file PACKED\n"
    "that the game reads: Windows-1251, CR LF line ends, every byte XOR 0x0F.\n"
    "A character Windows-1251 lacks, malformed UTF-8, a NUL, a lone CR or a\n"
    "line longer than the game reads (248 characters) is refused with its\n"
    "file:line:column.\n"
    "\n"
    "Every file but the help text (g_help.txt, g_help.dat) is a level: it is\n"
    "loaded the way the game loads it and checked as check-level checks it, and\n"
    "a level with an error is refused with its file:line and the reason.\n"
    "\n"
    "PACKED is written whole or not at all: to a new file in its folder, which\n"
    "then takes its name, so a link named PACKED is replaced, never written\n"
    "through. '-' reads standard input or writes standard output.\n"
    "\n"
    "Options:\n"
    "  --force    pack a level with errors all the same\n";

const char* const UNPACK_HELP =
    "Usage: arena-data unpack PACKED SOURCE\n"
    "\n"
    "Turns a game file back into UTF-8 text with LF line ends, so that a\n"
    "person can read it; packing the result gives the file again. A file that\n"
    "is not a scrambled game file (empty, without a scrambled line end, or with\n"
    "a byte that unscrambles to a control character) is refused. Places where\n"
    "the game would stop reading (a bare LF, a lone CR, a NUL byte) are kept\n"
    "and reported as warnings. SOURCE is written whole or not at all, as pack\n"
    "writes. '-' reads standard input or writes standard output.\n";

const char* const CHECK_LEVEL_HELP =
    "Usage: arena-data check-level [--packed | --source] [--strict] LEVEL...\n"
    "\n"
    "Loads each LEVEL with the game's own level loader and reports the first\n"
    "problem with its line and what was expected, for example\n"
    "  level3.txt:17: error: expected \"cw-al\", found \"p-j\"\n"
    "Number lines are read strictly: a line with more than the number on it,\n"
    "a number beyond 32 bits or a line without one is an error at its own\n"
    "line, which also says what the game reads there (the game reads such a\n"
    "line as far as it holds digits).\n"
    "A level that loads is then looked at the way the game will play it:\n"
    "warnings for an actor below size 7, outside the arena or overlapping a\n"
    "wall or another actor, a portal the player cannot stand in, a text line\n"
    "longer than the level page shows (77 characters), more than 13 lines.\n"
    "\n"
    "A LEVEL may be a packed game file or its UTF-8 source: a file with LF\n"
    "line ends is taken as a source, one with scrambled line ends as packed,\n"
    "otherwise a name ending in .dat means packed.\n"
    "\n"
    "Options:\n"
    "  --packed   take every LEVEL as a packed game file\n"
    "  --source   take every LEVEL as a UTF-8 source\n"
    "  --strict   a level with warnings counts as bad (exit code 1)\n";

const char* const FONT_HELP =
    "Usage: arena-data font SOURCE FONT\n"
    "       arena-data font --import FILE SOURCE [--note TEXT]...\n"
    "\n"
    "The first form builds the game's font FONT (256 glyphs of 8 x 16 pixels in\n"
    "Windows-1251 order, 4,096 bytes) from its readable source: a block per\n"
    "glyph, a header line with the code and its character (\"0xC0 А\", or a\n"
    "name such as \"0x20 <space>\"), then 16 rows of eight '#' (ink) or '.'.\n"
    "Lines starting with '/' are comments. A malformed block, a code given\n"
    "twice or missing, or a header whose character does not match its code is\n"
    "refused with its file:line:column, and FONT is left alone.\n"
    "\n"
    "With --import, FILE is a PC Screen Font (PSF 1 or 2, 8 x 16, with a\n"
    "Unicode table, as in /usr/share/consolefonts after gunzip) or a game font;\n"
    "each Windows-1251 code gets the glyph of its character, and the codes the\n"
    "font has no glyph for are left blank and listed as warnings. Each --note\n"
    "adds a comment line at the top of the source. '-' reads standard input or\n"
    "writes standard output.\n";

// Reads a whole input file; says why it cannot.
bool read_input(const std::string& path, std::string& bytes) {
    std::string reason;
    // On failure the reason from read_whole_file is printed with the path, in the file: error:
    // form of the other messages.
    if (read_whole_file(path, bytes, reason)) return true;
    std::fprintf(stderr, "%s: error: cannot read the file: %s\n", path.c_str(), reason.c_str());
    return false;
}

// Puts an output file in place whole, or says why it cannot and leaves what
// was there.
bool write_output(const std::string& path, const std::string& bytes) {
    std::string reason;
    // On failure the path is printed with the reason replace_file gave; the caller turns false
    // into EXIT_BAD_FILE.
    if (replace_file(path, bytes, reason)) return true;
    std::fprintf(stderr, "%s: error: cannot write the file: %s\n", path.c_str(), reason.c_str());
    return false;
}

void print_finding(const std::string& file, const TextFinding& f, const char* kind) {
    // Prints file:line:column: kind: message to standard error, the same form for errors and
    // warnings.
    std::fprintf(stderr, "%s:%zu:%zu: %s: %s\n", file.c_str(), f.line, f.column, kind,
                 f.message.c_str());
}

// Prints the complaint and then the full help of the command, and returns EXIT_USAGE so callers
// can return it directly.
int usage_error(const char* help, const std::string& message) {
    std::fprintf(stderr, "arena-data: %s\n\n%s", message.c_str(), help);
    return EXIT_USAGE;
}

// Any argument equal to --help or -h wins, even one in a file's place or after --note, so "font
// --note -h" prints help.
bool wants_help(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") return true;
    }
    return false;
}

// Two file names, input then output; '-' stands for standard input/output.
bool two_files(const std::vector<std::string>& args, const char* help, int& status) {
    for (const std::string& a : args) {
        // A lone '-' passes, since it names standard input or output; "-x" is refused here.
        if (a.size() > 1 && a[0] == '-') {
            status = usage_error(help, "unknown option " + a);
            return false;
        }
    }
    // Two files and nothing more: unpack takes no options.
    if (args.size() != 2) {
        status = usage_error(help, "expected two files, an input and an output");
        return false;
    }
    return true;
}

// Prints what a level check found: the problem that stops the load and the
// number lines that are not plain numbers as errors, in line order, then the
// warnings. True when there is no error.
bool print_level_findings(const std::string& file, const LevelCheck& check) {
    // Copied so that the load error can be added without changing the check result.
    std::vector<LevelFinding> errors = check.number_errors;
    const LevelReport& report = *check.report;
    // The loader's message is in Windows-1251 and is converted to UTF-8 before printing.
    if (check.result != 0) errors.push_back({report.line_number, utf8_from_cp1251(report.message)});
    // The sort is stable, so on the same line the number errors keep their order and come before
    // the load error.
    std::stable_sort(errors.begin(), errors.end(),
                     [](const LevelFinding& a, const LevelFinding& b) { return a.line < b.line; });
    for (const LevelFinding& e : errors) {
        // A line of zero or less has no place in the file and is printed without a line number.
        if (e.line > 0) {
            std::fprintf(stderr, "%s:%d: error: %s\n", file.c_str(), e.line, e.message.c_str());
        } else {
            std::fprintf(stderr, "%s: error: %s\n", file.c_str(), e.message.c_str());
        }
    }
    for (const LevelFinding& w : check.warnings) {
        std::fprintf(stderr, "%s:%d: warning: %s\n", file.c_str(), w.line, w.message.c_str());
    }
    // Warnings never make this false; only --strict in check_one_level turns them into failure.
    return errors.empty();
}

// The help text is the one game file that is not a level.
bool names_the_help_text(const std::string& path) {
    // Both separators are looked for so that Windows-style paths work too.
    const size_t slash = path.find_last_of("/\\");
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The name after the last separator is lowercased before the prefix test, so "G_HELP.TXT"
    // matches and "g_helper.txt" does not. A path of "-" never matches.
    return name.rfind("g_help.", 0) == 0;
}

int run_pack(const std::vector<std::string>& args) {
    // The comma operator prints the help, and the result is EXIT_DONE.
    if (wants_help(args)) return std::fputs(PACK_HELP, stdout), EXIT_DONE;
    bool force = false;
    std::vector<std::string> files;
    for (const std::string& a : args) {
        // --force may stand before, between or after the two files.
        if (a == "--force") {
            force = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error(PACK_HELP, "unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) return usage_error(PACK_HELP, "expected two files, an input and an output");
    const std::string& source_path = files[0];
    const std::string& packed_path = files[1];
    std::string source;
    if (!read_input(source_path, source)) return EXIT_BAD_FILE;
    std::string packed;
    TextFinding error;
    // A text that cannot be packed is refused before any level check, and nothing is written.
    if (!pack_text(source, packed, error)) {
        print_finding(source_path, error, "error");
        return EXIT_BAD_FILE;
    }
    // The level is checked from the packed bytes, that is, what the game will read. The check is
    // skipped when forcing or when either path names the help text. Its findings are printed even
    // when the level is good.
    if (!force && !names_the_help_text(source_path) && !names_the_help_text(packed_path) &&
        !print_level_findings(source_path, check_level_image(packed))) {
        std::fprintf(stderr, "%s: not written: the level has errors (pack --force writes it anyway)\n",
                     packed_path == "-" ? "standard output" : packed_path.c_str());
        return EXIT_BAD_FILE;
    }
    // Only a text that packed, and was either forced, the help text or an error-free level,
    // reaches this write.
    if (!write_output(packed_path, packed)) return EXIT_BAD_FILE;
    return EXIT_DONE;
}

int run_unpack(const std::vector<std::string>& args) {
    if (wants_help(args)) return std::fputs(UNPACK_HELP, stdout), EXIT_DONE;
    int status = EXIT_DONE;
    if (!two_files(args, UNPACK_HELP, status)) return status;
    std::string packed;
    if (!read_input(args[0], packed)) return EXIT_BAD_FILE;
    // Every game file has lines; no scrambled line end at all means it is
    // something else.
    const std::string scrambled_line_end = {static_cast<char>('\r' ^ SCRAMBLE_KEY), static_cast<char>('\n' ^ SCRAMBLE_KEY)};
    if (packed.find(scrambled_line_end) == std::string::npos) {
        std::fprintf(stderr, "%s: error: not a scrambled game file: %s\n", args[0].c_str(),
                     packed.empty() ? "it is empty" : "no scrambled line end in it");
        return EXIT_BAD_FILE;
    }
    std::string text;
    TextFinding error;
    std::vector<TextFinding> warnings;
    // A byte with no character fails the whole unpack, and nothing is written.
    if (!unpack_text(packed, text, error, warnings)) {
        print_finding(args[0], error, "error");
        return EXIT_BAD_FILE;
    }
    // Warnings are printed, but the text is still written and the exit code is EXIT_DONE.
    for (const TextFinding& w : warnings) print_finding(args[0], w, "warning");
    if (!write_output(args[1], text)) return EXIT_BAD_FILE;
    return EXIT_DONE;
}

int run_font_build(const std::string& source_path, const std::string& font_path) {
    std::string source;
    if (!read_input(source_path, source)) return EXIT_BAD_FILE;
    std::vector<uint8_t> font;
    TextFinding error;
    if (!font_from_source(source, font, error)) {
        print_finding(source_path, error, "error");
        return EXIT_BAD_FILE;
    }
    // The font bytes are copied into a string because write_output writes a string.
    if (!write_output(font_path, std::string(font.begin(), font.end()))) return EXIT_BAD_FILE;
    return EXIT_DONE;
}

int run_font_import(const std::string& file_path, const std::string& source_path,
                    const std::vector<std::string>& notes) {
    std::string file;
    if (!read_input(file_path, file)) return EXIT_BAD_FILE;
    ImportedFont font;
    std::string error;
    // The import's error message has no line or column, so it is printed with the path alone.
    if (!import_font(file, font, error)) {
        std::fprintf(stderr, "%s: error: %s\n", file_path.c_str(), error.c_str());
        return EXIT_BAD_FILE;
    }
    // Missing glyphs only warn: the source is still written, with those codes blank.
    for (const int code : font.missing) {
        std::fprintf(stderr, "%s: warning: no glyph for 0x%02X (%s); left blank\n", file_path.c_str(),
                     static_cast<unsigned>(code), glyph_label(static_cast<uint8_t>(code)).c_str());
    }
    std::string preamble =
        "The game's 8 x 16 font, one block per Windows-1251 code: the code and its\n"
        "character, then 16 rows of pixels, '#' ink and '.' none.\n"
        "Build it with: arena-data font font_1.txt font_1.dat";
    // Each --note becomes one more line after the fixed preamble, in the order given.
    for (const std::string& note : notes) preamble += "\n" + note;
    if (!write_output(source_path, font_source(font.glyphs, preamble))) return EXIT_BAD_FILE;
    return EXIT_DONE;
}

int run_font(const std::vector<std::string>& args) {
    if (wants_help(args)) return std::fputs(FONT_HELP, stdout), EXIT_DONE;
    bool importing = false;
    std::vector<std::string> notes;
    std::vector<std::string> files;
    // An index loop, because --note takes the argument after it.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--import") {
            importing = true;
        } else if (a == "--note") {
            if (i + 1 == args.size()) return usage_error(FONT_HELP, "--note needs a text");
            // The value is taken as is, so "--note -x" gives the note "-x" and is not an unknown
            // option.
            notes.push_back(args[++i]);
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error(FONT_HELP, "unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) return usage_error(FONT_HELP, "expected two files, an input and an output");
    // Notes only make sense in a source that an import writes.
    if (!notes.empty() && !importing) return usage_error(FONT_HELP, "--note goes with --import");
    return importing ? run_font_import(files[0], files[1], notes) : run_font_build(files[0], files[1]);
}

// Guess leaves the choice to looks_like_text_source, which is given the bytes and the file name.
enum class LevelForm { Guess, Packed, Source };

std::string counted(int64_t n, const char* thing) {
    // Adds an s except for exactly one: "1 warning", "0 warnings", "2 warnings".
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// Checks one level; returns whether it is good (and, when strict, free of
// warnings).
bool check_one_level(const std::string& file, LevelForm form, bool strict) {
    std::string bytes;
    if (!read_input(file, bytes)) return false;
    // Only Packed, or a Guess the text test rejects, takes the bytes as already packed; Source
    // always packs them first.
    const bool packed =
        form == LevelForm::Packed ||
        (form == LevelForm::Guess &&
         !looks_like_text_source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file.c_str()));
    std::string packed_bytes;
    if (packed) {
        // A swap moves the read bytes over without copying them.
        packed_bytes.swap(bytes);
    } else {
        TextFinding error;
        // A source that cannot be packed is reported at its line and column and is never loaded.
        if (!pack_text(bytes, packed_bytes, error)) {
            print_finding(file, error, "error");
            return false;
        }
    }
    const LevelCheck check = check_level_image(packed_bytes);
    // On an error the summary line is not printed; the findings on standard error are the whole
    // output.
    if (!print_level_findings(file, check)) return false;
    const LevelTables& t = *check.tables;
    // last_actor and last_wall are last indices, so each count adds one: a last_actor of 1 prints
    // "2 actors". The summary goes to standard output, and the findings to standard error.
    std::printf("%s: loads: %s (the player in slot %d), %s, %s, %s\n", file.c_str(),
                counted(t.last_actor + 1, "actor").c_str(), t.player_index,
                counted(t.last_wall + 1, "wall").c_str(),
                counted(check.report->text_line_count, "text line").c_str(),
                counted(static_cast<int64_t>(check.warnings.size()), "warning").c_str());
    // Under --strict a level that loads but has warnings fails, after its summary has been
    // printed.
    return !(strict && !check.warnings.empty());
}

int run_check_level(const std::vector<std::string>& args) {
    if (wants_help(args)) return std::fputs(CHECK_LEVEL_HELP, stdout), EXIT_DONE;
    LevelForm form = LevelForm::Guess;
    bool strict = false;
    std::vector<std::string> files;
    for (const std::string& a : args) {
        if (a == "--packed" || a == "--source") {
            const LevelForm chosen = a == "--packed" ? LevelForm::Packed : LevelForm::Source;
            // Giving the same form twice is allowed; only giving both forms is refused.
            if (form != LevelForm::Guess && form != chosen) {
                return usage_error(CHECK_LEVEL_HELP, "--packed and --source exclude each other");
            }
            form = chosen;
        } else if (a == "--strict") {
            strict = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error(CHECK_LEVEL_HELP, "unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) return usage_error(CHECK_LEVEL_HELP, "no level file given");
    bool all_good = true;
    // check_one_level comes first in the expression, so every file is checked and reported even
    // after an earlier one failed.
    for (const std::string& f : files) all_good = check_one_level(f, form, strict) && all_good;
    return all_good ? EXIT_DONE : EXIT_BAD_FILE;
}

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args);
};

// Looked up by exact name in main; the order only sets which entry is compared first.
constexpr Command COMMANDS[] = {
    {"pack", run_pack},
    {"unpack", run_unpack},
    {"check-level", run_check_level},
    {"font", run_font},
};

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Packed files pass through standard input and output byte for byte.
    _setmode(_fileno(stdin), _O_BINARY);
    // Without binary mode, Windows would rewrite line-end bytes passing through '-' and corrupt
    // packed files.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // Only argv[1] picks the command; everything after it goes to that command untouched.
    if (argc < 2) return usage_error(TOOL_HELP, "no command given");
    const std::string_view command = argv[1];
    // These three are checked before the table, so "help" works even though no command has that
    // name.
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(TOOL_HELP, stdout);
        return EXIT_DONE;
    }
    if (command == "--version") {
        std::printf("arena-data %s\n", ARENA_VERSION);
        return EXIT_DONE;
    }
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const Command& c : COMMANDS) {
        // The command's own return value becomes the exit code.
        if (command == c.name) return c.run(args);
    }
    return usage_error(TOOL_HELP, "unknown command " + std::string(command));
}
