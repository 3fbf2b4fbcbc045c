// Level files: keyword lines and number lines in a fixed order, read
// through the scrambled line reader straight into the world's tables.
#pragma once

#include <cstdint>

#include "platform/data_path.h"
#include "sim/world.h"

// Codes of classify_keyword.
constexpr int32_t KEYWORD_NONE = 0;
constexpr int32_t KEYWORD_COMMENT = 1;
constexpr int32_t KEYWORD_NP = 2;
constexpr int32_t KEYWORD_NW = 3;
constexpr int32_t KEYWORD_AM = 4;
constexpr int32_t KEYWORD_PJS = 5;
constexpr int32_t KEYWORD_PJ = 6;
constexpr int32_t KEYWORD_WALLS = 7;
constexpr int32_t KEYWORD_CWAL = 8;
constexpr int32_t KEYWORD_PORTAL = 9;
constexpr int32_t KEYWORD_NAZUR = 10;
constexpr int32_t KEYWORD_MH103 = 11;
constexpr int32_t KEYWORD_THEEND = 12;

// A level holds at most 101 actors and 101 walls (last indices up to 100).
constexpr int32_t LEVEL_MAX_LAST_INDEX = 100;
// Characters of the text block, one more per line for its line feed.
constexpr int32_t LEVEL_TEXT_LIMIT = 2000;
constexpr int32_t LEVEL_TEXT_CAPACITY = 3000;
// Coordinates, sizes and ranges beyond this are refused: they would carry
// the tick's arithmetic past what it is made for.
constexpr int32_t LEVEL_COORD_LIMIT = 10000;

// The keyword a line starts with (its first word, up to the first blank,
// in any letter case), KEYWORD_COMMENT for a line starting with '/', or
// KEYWORD_NONE.
int32_t classify_keyword(const char* line);

// A number line read the way atoi reads it: leading white space, an optional
// sign, digits up to the first other character; no digits give 0. Values
// beyond 32 bits saturate.
int32_t parse_number(const char* line);

// How a number line departs from a plain number. The game reads such a
// line anyway, as parse_number does; its author most likely mistyped it.
constexpr int32_t NUMBER_PLAIN = 0;         // blanks, a sign, digits, blanks
constexpr int32_t NUMBER_TRAILING = 1;      // something else after the digits
constexpr int32_t NUMBER_OUT_OF_RANGE = 2;  // beyond 32 bits
constexpr int32_t NUMBER_MISSING = 3;       // no digits where the number starts
int32_t number_line_fault(const char* line);

// A number line that is not a plain number, as the report keeps it (zeroed
// with the report).
struct NumberRemark {
    int32_t line;
    int32_t fault;    // NUMBER_...
    int32_t read_as;  // what the game reads there
    char what[48];    // "x of actor 3"
    char found[64];   // the line, cut if long; Windows-1251
};
constexpr int32_t LEVEL_REPORT_REMARKS = 32;

// What a load tells about a file when asked: which file, where it stopped
// and why, and on which line each part of the level stands.
struct LevelReport {
    // The path the load opened; empty for a level read from memory.
    char file[DATA_PATH_CAPACITY] = {};
    // Line (from 1) of the first problem; 0 when the load succeeded or the
    // file could not be opened.
    int32_t line_number = 0;
    // What was expected and what was found; Windows-1251, like the file.
    char message[400] = {};
    int32_t actor_lines[LEVEL_MAX_LAST_INDEX + 1] = {};  // each actor's "p-j"
    int32_t wall_lines[LEVEL_MAX_LAST_INDEX + 1] = {};   // each wall's "cw-al"
    int32_t portal_line = 0;
    int32_t text_line_count = 0;
    int32_t text_lines[LEVEL_TEXT_LIMIT + 1] = {};  // file line of each text line
    // Number lines read before the end or the first problem that are not
    // plain numbers: the count of all, the first ones kept.
    int32_t number_remark_count = 0;
    NumberRemark number_remarks[LEVEL_REPORT_REMARKS] = {};
};

// Reads the level file file_name from the current directory into the tables.
// Returns 0 when the whole file was read, 1 on any error; the values read
// before an error stay where they were stored. The file is closed on every
// exit. Allocates nothing. report, when given, learns which file was read
// and where and why the reading stopped.
int32_t load_level(const char* file_name, Actor (&actors)[ACTOR_TABLE_SIZE],
                   int32_t& player_index, int32_t& last_actor, int32_t& last_wall,
                   Rect (&walls)[WALL_TABLE_SIZE], Rect& portal,
                   char (&level_text)[LEVEL_TEXT_CAPACITY], LevelReport* report = nullptr);

// The same reading from a full path; report, when given, learns where the
// reading stopped and why. The data tool checks levels through this.
int32_t load_level_file(const char* path, Actor (&actors)[ACTOR_TABLE_SIZE],
                        int32_t& player_index, int32_t& last_actor, int32_t& last_wall,
                        Rect (&walls)[WALL_TABLE_SIZE], Rect& portal,
                        char (&level_text)[LEVEL_TEXT_CAPACITY], LevelReport* report);

// The same reading from a level file already in memory (the bytes of a
// scrambled file, size of them).
int32_t load_level_image(const uint8_t* bytes, uint32_t size, Actor (&actors)[ACTOR_TABLE_SIZE],
                         int32_t& player_index, int32_t& last_actor, int32_t& last_wall,
                         Rect (&walls)[WALL_TABLE_SIZE], Rect& portal,
                         char (&level_text)[LEVEL_TEXT_CAPACITY], LevelReport* report);
