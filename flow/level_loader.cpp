/*
 * Reads one level into the caller's actor, wall, portal and text tables by walking a fixed
 * sequence of keyword lines and number lines through the line reader, which skips comment lines.
 * load_level turns a file name into a path and calls load_level_file, while load_level_image reads
 * the same layout from bytes in memory; both hand a Reading, the reader plus an optional report,
 * to read_level. Each step returns false at the first problem, and fail_at records its line and
 * message only when a report was given. Values go straight into the tables as they are read, so a
 * failed load leaves what came before the problem in place. A number line that is not a plain
 * number is still accepted, and the report only notes it as a remark.
 */
#include "flow/level_loader.h"

#include <cstdio>
#include <cstring>

#include "flow/data_files.h"
#include "flow/names.h"
#include "flow/line_reader.h"
#include "platform/data_path.h"

// The text block is written straight into the world's level_text, so the loader's buffer size and
// the world's must agree.
static_assert(sizeof(WorldState::level_text) == LEVEL_TEXT_CAPACITY,
              "the loader fills the world's level_text");
// The block is checked after each line is stored: one more line than the
// limit allows must still fit, with its line feed and the NUL.
static_assert(LEVEL_TEXT_LIMIT + READER_SCAN_LIMIT + 1 < LEVEL_TEXT_CAPACITY,
              "level_text holds the line that goes over the limit");
// Actors and walls are stored at indices 0..last index, so each table needs at least
// LEVEL_MAX_LAST_INDEX + 1 entries.
static_assert(LEVEL_MAX_LAST_INDEX < ACTOR_TABLE_SIZE && LEVEL_MAX_LAST_INDEX < WALL_TABLE_SIZE,
              "the tables hold every actor and wall a level may have");

namespace {

// Keywords with their codes, in the order lines are compared with them.
struct Keyword {
    const char* word;
    int32_t code;
};
// classify_keyword matches a line's whole first word against these entries without regard to
// letter case, and keyword_text looks the same table up backwards to quote a keyword in messages.
constexpr Keyword KEYWORDS[] = {
    {"cw-al", KEYWORD_CWAL}, {"p-j", KEYWORD_PJ},   {"theend", KEYWORD_THEEND},
    {"nazur", KEYWORD_NAZUR}, {"portal", KEYWORD_PORTAL}, {"walls", KEYWORD_WALLS},
    {"pjs", KEYWORD_PJS},     {"am", KEYWORD_AM},   {"nw", KEYWORD_NW},
    {"np", KEYWORD_NP},       {"MH103", KEYWORD_MH103},
};

// Returns "?" for a code with no entry; it is only used to build error messages.
const char* keyword_text(int32_t code) {
    for (const Keyword& k : KEYWORDS) {
        if (k.code == code) return k.word;
    }
    return "?";
}



// Treats the space and the characters tab through carriage return (tab, LF, VT, FF, CR) as white
// space, as isspace does in the C locale.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Everything one reading of a level needs besides the tables.
struct Reading {
    LineReader reader;
    LevelReport* report;
};

// Overwrites any earlier message, but every caller returns false right after, so the report keeps
// the problem that stopped the load; snprintf cuts a long message to fit.
void fail_at(Reading& r, int32_t line, const char* message) {
    if (r.report == nullptr) return;
    r.report->line_number = line;
    std::snprintf(r.report->message, sizeof r.report->message, "%s", message);
}

// LINE_PAST_END and any other code fall to the default, so running out of data reads as "the end
// of the file".
const char* failure_text(int32_t code) {
    switch (code) {
        case LINE_BARE_LF: return "a line feed without a carriage return before it";
        case LINE_LONE_CR: return "a carriage return without a line feed after it";
        case LINE_NUL: return "a NUL byte";
        case LINE_TOO_LONG:
        case LINE_TOO_LONG_CR: return "a line longer than 248 characters";
        default: return "the end of the file";
    }
}

// Reports the failed read of a line where `expected` was wanted.
void fail_read(Reading& r, const char* expected) {
    // sizeof on the report member is not evaluated, so this buffer can be declared while report is
    // null; fail_at then discards the message.
    char message[sizeof r.report->message];
    std::snprintf(message, sizeof message, "expected %s, found %s", expected,
                  failure_text(r.reader.last_code));
    fail_at(r, r.reader.line_number, message);
}

// The next line that is not a comment.
bool read_next(Reading& r, const char* expected) {
    if (next_line(r.reader) == 0) return true;
    fail_read(r, expected);
    return false;
}

// The line is consumed even when it is the wrong keyword. The report quotes at most 60 characters
// of the line found and adds "..." when it is longer.
bool expect_keyword(Reading& r, int32_t code) {
    const bool got = next_line(r.reader) == 0;
    if (got && classify_keyword(r.reader.line) == code) return true;
    if (r.report == nullptr) return false;
    char expected[32];
    std::snprintf(expected, sizeof expected, "\"%s\"", keyword_text(code));
    if (!got) {
        fail_read(r, expected);
        return false;
    }
    char message[sizeof r.report->message];
    if (r.reader.line[0] == '\0') {
        std::snprintf(message, sizeof message, "expected %s, found an empty line", expected);
    } else {
        std::snprintf(message, sizeof message, "expected %s, found \"%.60s%s\"", expected,
                      r.reader.line, std::strlen(r.reader.line) > 60 ? "..." : "");
    }
    fail_at(r, r.reader.line_number, message);
    return false;
}

// Names a value for messages, formatted only when something is reported:
// "x of actor 3", "left of wall 2", "the player's slot (am)".
struct What {
    const char* field;
    const char* owner = nullptr;  // "actor", "wall" or "the portal"
    int32_t index = -1;
};

// Example: {"left", "the portal", -1} gives "left of the portal", {"left", "wall", 2} gives "left
// of wall 2", and {"the player's slot (am)"} gives just the field.
void describe(const What& what, char* out, size_t size) {
    if (what.owner == nullptr) {
        std::snprintf(out, size, "%s", what.field);
    } else if (what.index < 0) {
        std::snprintf(out, size, "%s of %s", what.field, what.owner);
    } else {
        std::snprintf(out, size, "%s of %s %d", what.field, what.owner, what.index);
    }
}

// Only called with a report present. number_remark_count counts every faulty line, while only the
// first LEVEL_REPORT_REMARKS are stored. The quoted line is cut to 60 characters so that "..." and
// the NUL still fit in the 64-byte field.
void note_number_fault(Reading& r, const What& what, int32_t value) {
    const int32_t fault = number_line_fault(r.reader.line);
    if (fault == NUMBER_PLAIN) return;
    LevelReport& report = *r.report;
    if (report.number_remark_count < LEVEL_REPORT_REMARKS) {
        NumberRemark& remark = report.number_remarks[report.number_remark_count];
        remark.line = r.reader.line_number;
        remark.fault = fault;
        remark.read_as = value;
        describe(what, remark.what, sizeof remark.what);
        const size_t length = std::strlen(r.reader.line);
        const size_t room = sizeof remark.found - 4;
        std::snprintf(remark.found, sizeof remark.found, "%.*s%s", static_cast<int>(room), r.reader.line,
                      length > room ? "..." : "");
    }
    ++report.number_remark_count;
}

// Returns the line number too, so that a caller checking the value afterwards can point its
// message at the number's own line.
bool read_number(Reading& r, const What& what, int32_t& value, int32_t& line) {
    if (next_line(r.reader) != 0) {
        if (r.report != nullptr) {
            char name[64];
            describe(what, name, sizeof name);
            char expected[80];
            std::snprintf(expected, sizeof expected, "a number (%s)", name);
            fail_read(r, expected);
        }
        return false;
    }
    value = parse_number(r.reader.line);
    line = r.reader.line_number;
    if (r.report != nullptr) note_number_fault(r, what, value);
    return true;
}

// Reads a number that must lie within low..high; a value outside is refused
// before it is stored.
bool read_bounded(Reading& r, const What& what, int32_t low, int32_t high, int32_t& out) {
    int32_t value = 0;
    int32_t line = 0;
    if (!read_number(r, what, value, line)) return false;
    if (value < low || value > high) {
        if (r.report != nullptr) {
            char name[64];
            describe(what, name, sizeof name);
            char message[sizeof r.report->message];
            std::snprintf(message, sizeof message, "%s is %d; it must lie within %d..%d", name,
                          value, low, high);
            fail_at(r, line, message);
        }
        return false;
    }
    out = value;
    return true;
}

bool read_coordinate(Reading& r, const What& what, int32_t& out) {
    return read_bounded(r, what, -LEVEL_COORD_LIMIT, LEVEL_COORD_LIMIT, out);
}

// An actor is six number lines in this order: x, y, heading, speed, size and range.
bool read_actor(Reading& r, int32_t slot, Actor& actor) {
    int32_t value = 0;
    int32_t line = 0;
    if (!read_coordinate(r, {"x", "actor", slot}, actor.x)) return false;
    if (!read_coordinate(r, {"y", "actor", slot}, actor.y)) return false;
    // Heading and speed go in as read: the tick only takes their sine,
    // cosine and double products, which stay defined for any value.
    if (!read_number(r, {"heading", "actor", slot}, value, line)) return false;
    actor.heading = value;
    if (!read_number(r, {"speed", "actor", slot}, value, line)) return false;
    // The cast keeps the bit pattern of the value read, so a speed of -1 becomes 4294967295.
    actor.speed = static_cast<uint32_t>(value);
    // Size is read into a signed value first, so the range check applies before the conversion to
    // unsigned.
    if (!read_bounded(r, {"size", "actor", slot}, 0, LEVEL_COORD_LIMIT, value)) return false;
    actor.size = static_cast<uint32_t>(value);
    return read_bounded(r, {"range", "actor", slot}, 0, LEVEL_COORD_LIMIT, actor.range);
}

// The file lists a rectangle as left, right, top, bottom.
bool read_rect(Reading& r, const char* owner, int32_t index, Rect& rect) {
    return read_coordinate(r, {"left", owner, index}, rect.left) &&
           read_coordinate(r, {"right", owner, index}, rect.right) &&
           read_coordinate(r, {"top", owner, index}, rect.top) &&
           read_coordinate(r, {"bottom", owner, index}, rect.bottom);
}

// A count or slot: negative ones would index the tables out of bounds and
// are refused before they are stored.
bool read_index(Reading& r, const char* what, int32_t& out, int32_t& line) {
    int32_t value = 0;
    if (!read_number(r, {what}, value, line)) return false;
    if (value < 0) {
        char message[sizeof r.report->message];
        std::snprintf(message, sizeof message, "%s is %d; it must not be negative", what, value);
        fail_at(r, line, message);
        return false;
    }
    out = value;
    return true;
}

// Appends each line with a line feed and counts that feed as one character, so a 5-character line
// adds 6 to total. The limit is checked only after the line is stored: with total at 1990, a
// 20-character line brings it to 2011 and fails. "theend" ends the block and is not stored. A
// block with no lines leaves level_text empty. Each line adds at least 1, so at most
// LEVEL_TEXT_LIMIT + 1 line numbers go into text_lines.
bool read_text_block(Reading& r, char (&level_text)[LEVEL_TEXT_CAPACITY]) {
    level_text[0] = '\0';
    int32_t total = 0;
    for (;;) {
        if (!read_next(r, "a text line or \"theend\"")) return false;
        const char* line = r.reader.line;
        if (classify_keyword(line) == KEYWORD_THEEND) return true;
        const int32_t length = static_cast<int32_t>(std::strlen(line));
        std::memcpy(level_text + total, line, static_cast<size_t>(length));
        level_text[total + length] = '\n';
        level_text[total + length + 1] = '\0';
        total += length + 1;
        if (r.report != nullptr) r.report->text_lines[r.report->text_line_count++] = r.reader.line_number;
        if (total > LEVEL_TEXT_LIMIT) {
            char message[sizeof r.report->message];
            std::snprintf(message, sizeof message,
                          "the text block reaches %d characters, counting one per line for its "
                          "line end; at most %d fit",
                          total, LEVEL_TEXT_LIMIT);
            fail_at(r, r.reader.line_number, message);
            return false;
        }
    }
}

// The order is MH103, am with its number, np with its number, nw with its number, and pjs. Then
// come np + 1 actors, each after a "p-j" line, the "walls" line, nw + 1 walls, each after "cw-al",
// then "portal" with its rectangle and "nazur" with the text block. Example: np = 3 gives four
// "p-j" blocks, for actors 0..3.
bool read_level(Reading& r, Actor (&actors)[ACTOR_TABLE_SIZE], int32_t& player_index,
                int32_t& last_actor, int32_t& last_wall, Rect (&walls)[WALL_TABLE_SIZE],
                Rect& portal, char (&level_text)[LEVEL_TEXT_CAPACITY]) {
    int32_t player_line = 0;
    int32_t actors_line = 0;
    int32_t walls_line = 0;
    if (!expect_keyword(r, KEYWORD_MH103)) return false;
    if (!expect_keyword(r, KEYWORD_AM)) return false;
    if (!read_index(r, "the player's slot (am)", player_index, player_line)) return false;
    if (!expect_keyword(r, KEYWORD_NP)) return false;
    if (!read_index(r, "the last actor's index (np)", last_actor, actors_line)) return false;
    if (!expect_keyword(r, KEYWORD_NW)) return false;
    if (!read_index(r, "the last wall's index (nw)", last_wall, walls_line)) return false;
    if (!expect_keyword(r, KEYWORD_PJS)) return false;

    // The limits are checked only after "pjs" has been read, but before any actor is stored, so no
    // table is written out of bounds. Each message points back at the offending number's line.
    char message[sizeof r.report->message];
    if (last_actor > LEVEL_MAX_LAST_INDEX) {
        std::snprintf(message, sizeof message,
                      "np is %d; a level holds at most %d actors (np at most %d)", last_actor,
                      LEVEL_MAX_LAST_INDEX + 1, LEVEL_MAX_LAST_INDEX);
        fail_at(r, actors_line, message);
        return false;
    }
    if (last_wall > LEVEL_MAX_LAST_INDEX) {
        std::snprintf(message, sizeof message,
                      "nw is %d; a level holds at most %d walls (nw at most %d)", last_wall,
                      LEVEL_MAX_LAST_INDEX + 1, LEVEL_MAX_LAST_INDEX);
        fail_at(r, walls_line, message);
        return false;
    }
    // player_index is already known to be non-negative, so this keeps it within 0..last_actor.
    if (last_actor < player_index) {
        std::snprintf(message, sizeof message,
                      "am is %d but np is %d: the player's slot must be one of the actors 0..%d",
                      player_index, last_actor, last_actor);
        fail_at(r, player_line, message);
        return false;
    }

    for (int32_t j = 0; j <= last_actor; ++j) {
        if (!expect_keyword(r, KEYWORD_PJ)) return false;
        // reader.line_number still names the "p-j" line just matched, since no line has been read
        // after it yet.
        if (r.report != nullptr) r.report->actor_lines[j] = r.reader.line_number;
        if (!read_actor(r, j, actors[j])) return false;
    }
    if (!expect_keyword(r, KEYWORD_WALLS)) return false;
    for (int32_t j = 0; j <= last_wall; ++j) {
        if (!expect_keyword(r, KEYWORD_CWAL)) return false;
        if (r.report != nullptr) r.report->wall_lines[j] = r.reader.line_number;
        if (!read_rect(r, "wall", j, walls[j])) return false;
    }
    if (!expect_keyword(r, KEYWORD_PORTAL)) return false;
    if (r.report != nullptr) r.report->portal_line = r.reader.line_number;
    if (!read_rect(r, "the portal", -1, portal)) return false;
    if (!expect_keyword(r, KEYWORD_NAZUR)) return false;
    return read_text_block(r, level_text);
}

}  // namespace

// A line starting with '/' is a comment whatever follows it. Only a space ends the word, so
// "am\t5" does not match "am". The copy holds at most 299 characters.
int32_t classify_keyword(const char* line) {
    if (line[0] == '/') return KEYWORD_COMMENT;
    // Only the first word counts: a copy cut at the first blank (a tab does
    // not end the word).
    char word[300];
    size_t n = 0;
    while (n + 1 < sizeof word && line[n] != '\0' && line[n] != ' ') {
        word[n] = line[n];
        ++n;
    }
    word[n] = '\0';
    for (const Keyword& k : KEYWORDS) {
        if (equal_ignoring_case(word, k.word)) return k.code;
    }
    return KEYWORD_NONE;
}

// Example: "  -42abc" gives -42, and "x" or an empty line gives 0.
int32_t parse_number(const char* line) {
    const char* p = line;
    while (is_space(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Digits stop counting once the value passes 2^32, so a long run of digits cannot overflow
        // int64. It still ends above INT32_MAX and is clamped: "99999999999" gives INT32_MAX.
        // "-2147483648" stays exact and gives INT32_MIN.
        if (value <= INT64_C(1) << 32) value = value * 10 + (*p - '0');
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Checks run in a fixed order: no digit after the optional sign gives MISSING (as with "+" or
// "abc"), then anything but blanks after the digits gives TRAILING (as with "12x"), and then the
// range is checked. Only spaces and tabs count as blanks here.
int32_t number_line_fault(const char* line) {
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '+' || *p == '-') ++p;
    if (*p < '0' || *p > '9') return NUMBER_MISSING;
    while (*p >= '0' && *p <= '9') ++p;
    const char* after = p;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != '\0') return NUMBER_TRAILING;
    // Within 32 bits: parse_number saturates, so compare the digits instead.
    const char* digits = line;
    while (*digits == ' ' || *digits == '\t') ++digits;
    const bool negative = *digits == '-';
    if (*digits == '+' || *digits == '-') ++digits;
    while (*digits == '0' && digits + 1 < after) ++digits;
    const size_t count = static_cast<size_t>(after - digits);
    const char* limit = negative ? "2147483648" : "2147483647";
    // Ten digits are compared with the limit as text: "2147483648" is out of range, while
    // "-2147483648" is plain.
    if (count > 10 || (count == 10 && std::strncmp(digits, limit, 10) > 0)) return NUMBER_OUT_OF_RANGE;
    return NUMBER_PLAIN;
}

int32_t load_level_file(const char* path, Actor (&actors)[ACTOR_TABLE_SIZE],
                        int32_t& player_index, int32_t& last_actor, int32_t& last_wall,
                        Rect (&walls)[WALL_TABLE_SIZE], Rect& portal,
                        char (&level_text)[LEVEL_TEXT_CAPACITY], LevelReport* report) {
    if (report != nullptr) {
        *report = LevelReport{};
        std::snprintf(report->file, sizeof report->file, "%s", path);
    }
    Reading r{LineReader{}, report};
    if (open_reader(r.reader, path) != 0) {
        fail_at(r, 0, "cannot open the file");
        return 1;
    }
    const bool whole = read_level(r, actors, player_index, last_actor, last_wall, walls, portal,
                                  level_text);
    close_reader(r.reader);
    return whole ? 0 : 1;
}

// Same as load_level_file except that the report's file stays empty and no open can fail. A null
// or empty image simply fails at the first keyword.
int32_t load_level_image(const uint8_t* bytes, uint32_t size, Actor (&actors)[ACTOR_TABLE_SIZE],
                         int32_t& player_index, int32_t& last_actor, int32_t& last_wall,
                         Rect (&walls)[WALL_TABLE_SIZE], Rect& portal,
                         char (&level_text)[LEVEL_TEXT_CAPACITY], LevelReport* report) {
    if (report != nullptr) *report = LevelReport{};
    Reading r{LineReader{}, report};
    open_reader_in_memory(r.reader, bytes, size);
    const bool whole = read_level(r, actors, player_index, last_actor, last_wall, walls, portal,
                                  level_text);
    close_reader(r.reader);
    return whole ? 0 : 1;
}

int32_t load_level(const char* file_name, Actor (&actors)[ACTOR_TABLE_SIZE],
                   int32_t& player_index, int32_t& last_actor, int32_t& last_wall,
                   Rect (&walls)[WALL_TABLE_SIZE], Rect& portal,
                   char (&level_text)[LEVEL_TEXT_CAPACITY], LevelReport* report) {
    // A path that does not fit is a file that is not there.
    char path[DATA_PATH_CAPACITY];
    if (!language_data_path(file_name, path, sizeof path)) {
        if (report != nullptr) {
            *report = LevelReport{};
            std::snprintf(report->file, sizeof report->file, "%s", file_name);
            std::snprintf(report->message, sizeof report->message, "the path is too long");
        }
        return 1;
    }
    return load_level_file(path, actors, player_index, last_actor, last_wall, walls, portal,
                           level_text, report);
}
