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

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "arena_version.h"
#include "flow/text_packing.h"
#include "tools/font_source.h"
#include "tools/level_check.h"
#include "tools/text_codec.h"

namespace {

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
    "Usage: arena-data pack SOURCE PACKED\n"
    "\n"
    "Turns the UTF-8 text SOURCE (LF or CR LF line ends) into the file PACKED\n"
    "that the game reads: Windows-1251, CR LF line ends, every byte XOR 0x0F.\n"
    "A character Windows-1251 lacks, malformed UTF-8, a NUL, a lone CR or a\n"
    "line longer than the game reads (248 characters) is refused with its\n"
    "file:line:column, and PACKED is left alone. '-' reads standard input or\n"
    "writes standard output.\n";

const char* const UNPACK_HELP =
    "Usage: arena-data unpack PACKED SOURCE\n"
    "\n"
    "Turns a game file back into UTF-8 text with LF line ends, so that a\n"
    "person can read it; packing the result gives the file again. Places\n"
    "where the game would stop reading (a bare LF, a lone CR, a NUL byte) are\n"
    "kept and reported as warnings. '-' reads standard input or writes\n"
    "standard output.\n";

const char* const CHECK_LEVEL_HELP =
    "Usage: arena-data check-level [--packed | --source] [--strict] LEVEL...\n"
    "\n"
    "Loads each LEVEL with the game's own level loader and reports the first\n"
    "problem with its line and what was expected, for example\n"
    "  level3.txt:17: error: expected \"cw-al\", found \"p-j\"\n"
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

bool read_file(const std::string& path, std::string& bytes) {
    bytes.clear();
    FILE* in = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
    const bool ok = std::ferror(in) == 0;
    if (in != stdin) std::fclose(in);
    return ok;
}

bool write_file(const std::string& path, const std::string& bytes) {
    FILE* out = path == "-" ? stdout : std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    ok = std::fflush(out) == 0 && ok;
    if (out != stdout) ok = std::fclose(out) == 0 && ok;
    return ok;
}

void print_finding(const std::string& file, const TextFinding& f, const char* kind) {
    std::fprintf(stderr, "%s:%zu:%zu: %s: %s\n", file.c_str(), f.line, f.column, kind,
                 f.message.c_str());
}

int usage_error(const char* help, const std::string& message) {
    std::fprintf(stderr, "arena-data: %s\n\n%s", message.c_str(), help);
    return EXIT_USAGE;
}

bool wants_help(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") return true;
    }
    return false;
}

// Two file names, input then output; '-' stands for standard input/output.
bool two_files(const std::vector<std::string>& args, const char* help, int& status) {
    for (const std::string& a : args) {
        if (a.size() > 1 && a[0] == '-') {
            status = usage_error(help, "unknown option " + a);
            return false;
        }
    }
    if (args.size() != 2) {
        status = usage_error(help, "expected two files, an input and an output");
        return false;
    }
    return true;
}

int run_pack(const std::vector<std::string>& args) {
    if (wants_help(args)) return std::fputs(PACK_HELP, stdout), EXIT_DONE;
    int status = EXIT_DONE;
    if (!two_files(args, PACK_HELP, status)) return status;
    std::string source;
    if (!read_file(args[0], source)) {
        std::fprintf(stderr, "%s: error: cannot read the file\n", args[0].c_str());
        return EXIT_BAD_FILE;
    }
    std::string packed;
    TextFinding error;
    if (!pack_text(source, packed, error)) {
        print_finding(args[0], error, "error");
        return EXIT_BAD_FILE;
    }
    if (!write_file(args[1], packed)) {
        std::fprintf(stderr, "%s: error: cannot write the file\n", args[1].c_str());
        return EXIT_BAD_FILE;
    }
    return EXIT_DONE;
}

int run_unpack(const std::vector<std::string>& args) {
    if (wants_help(args)) return std::fputs(UNPACK_HELP, stdout), EXIT_DONE;
    int status = EXIT_DONE;
    if (!two_files(args, UNPACK_HELP, status)) return status;
    std::string packed;
    if (!read_file(args[0], packed)) {
        std::fprintf(stderr, "%s: error: cannot read the file\n", args[0].c_str());
        return EXIT_BAD_FILE;
    }
    std::string text;
    TextFinding error;
    std::vector<TextFinding> warnings;
    if (!unpack_text(packed, text, error, warnings)) {
        print_finding(args[0], error, "error");
        return EXIT_BAD_FILE;
    }
    for (const TextFinding& w : warnings) print_finding(args[0], w, "warning");
    if (!write_file(args[1], text)) {
        std::fprintf(stderr, "%s: error: cannot write the file\n", args[1].c_str());
        return EXIT_BAD_FILE;
    }
    return EXIT_DONE;
}

int run_font_build(const std::string& source_path, const std::string& font_path) {
    std::string source;
    if (!read_file(source_path, source)) {
        std::fprintf(stderr, "%s: error: cannot read the file\n", source_path.c_str());
        return EXIT_BAD_FILE;
    }
    std::vector<uint8_t> font;
    TextFinding error;
    if (!font_from_source(source, font, error)) {
        print_finding(source_path, error, "error");
        return EXIT_BAD_FILE;
    }
    if (!write_file(font_path, std::string(font.begin(), font.end()))) {
        std::fprintf(stderr, "%s: error: cannot write the file\n", font_path.c_str());
        return EXIT_BAD_FILE;
    }
    return EXIT_DONE;
}

int run_font_import(const std::string& file_path, const std::string& source_path,
                    const std::vector<std::string>& notes) {
    std::string file;
    if (!read_file(file_path, file)) {
        std::fprintf(stderr, "%s: error: cannot read the file\n", file_path.c_str());
        return EXIT_BAD_FILE;
    }
    ImportedFont font;
    std::string error;
    if (!import_font(file, font, error)) {
        std::fprintf(stderr, "%s: error: %s\n", file_path.c_str(), error.c_str());
        return EXIT_BAD_FILE;
    }
    for (const int code : font.missing) {
        std::fprintf(stderr, "%s: warning: no glyph for 0x%02X (%s); left blank\n", file_path.c_str(),
                     static_cast<unsigned>(code), glyph_label(static_cast<uint8_t>(code)).c_str());
    }
    std::string preamble =
        "The game's 8 x 16 font, one block per Windows-1251 code: the code and its\n"
        "character, then 16 rows of pixels, '#' ink and '.' none.\n"
        "Build it with: arena-data font font_1.txt font_1.dat";
    for (const std::string& note : notes) preamble += "\n" + note;
    if (!write_file(source_path, font_source(font.glyphs, preamble))) {
        std::fprintf(stderr, "%s: error: cannot write the file\n", source_path.c_str());
        return EXIT_BAD_FILE;
    }
    return EXIT_DONE;
}

int run_font(const std::vector<std::string>& args) {
    if (wants_help(args)) return std::fputs(FONT_HELP, stdout), EXIT_DONE;
    bool importing = false;
    std::vector<std::string> notes;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--import") {
            importing = true;
        } else if (a == "--note") {
            if (i + 1 == args.size()) return usage_error(FONT_HELP, "--note needs a text");
            notes.push_back(args[++i]);
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error(FONT_HELP, "unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) return usage_error(FONT_HELP, "expected two files, an input and an output");
    if (!notes.empty() && !importing) return usage_error(FONT_HELP, "--note goes with --import");
    return importing ? run_font_import(files[0], files[1], notes) : run_font_build(files[0], files[1]);
}

enum class LevelForm { Guess, Packed, Source };

std::string counted(int64_t n, const char* thing) {
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// Checks one level; returns whether it is good (and, when strict, free of
// warnings).
bool check_one_level(const std::string& file, LevelForm form, bool strict) {
    std::string bytes;
    if (!read_file(file, bytes)) {
        std::fprintf(stderr, "%s: error: cannot read the file\n", file.c_str());
        return false;
    }
    const bool packed =
        form == LevelForm::Packed ||
        (form == LevelForm::Guess &&
         !looks_like_text_source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file.c_str()));
    LevelCheck check;
    if (packed) {
        check = check_level_file(file.c_str());
    } else {
        std::string packed_bytes;
        TextFinding error;
        if (!pack_text(bytes, packed_bytes, error)) {
            print_finding(file, error, "error");
            return false;
        }
        check = check_level_image(packed_bytes);
    }
    const LevelReport& report = *check.report;
    if (check.result != 0) {
        const std::string message = utf8_from_cp1251(report.message);
        if (report.line_number > 0) {
            std::fprintf(stderr, "%s:%d: error: %s\n", file.c_str(), report.line_number, message.c_str());
        } else {
            std::fprintf(stderr, "%s: error: %s\n", file.c_str(), message.c_str());
        }
        return false;
    }
    for (const LevelFinding& w : check.warnings) {
        std::fprintf(stderr, "%s:%d: warning: %s\n", file.c_str(), w.line, w.message.c_str());
    }
    const LevelTables& t = *check.tables;
    std::printf("%s: loads: %s (the player in slot %d), %s, %s, %s\n", file.c_str(),
                counted(t.last_actor + 1, "actor").c_str(), t.player_index,
                counted(t.last_wall + 1, "wall").c_str(),
                counted(report.text_line_count, "text line").c_str(),
                counted(static_cast<int64_t>(check.warnings.size()), "warning").c_str());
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
    for (const std::string& f : files) all_good = check_one_level(f, form, strict) && all_good;
    return all_good ? EXIT_DONE : EXIT_BAD_FILE;
}

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args);
};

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
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (argc < 2) return usage_error(TOOL_HELP, "no command given");
    const std::string_view command = argv[1];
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
        if (command == c.name) return c.run(args);
    }
    return usage_error(TOOL_HELP, "unknown command " + std::string(command));
}
