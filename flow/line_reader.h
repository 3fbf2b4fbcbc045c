// The reader of the game's scrambled text files (levels, help text): every
// byte is stored XOR 0x0F, lines end with CR LF. The file is read in order
// through a fixed 600-byte window and handed out one line at a time; the
// reader allocates nothing and never holds the whole file.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Results of read_line.
constexpr int32_t LINE_OK = 0;           // a line ended by CR LF
constexpr int32_t LINE_BARE_LF = 1;      // an LF without a CR before it
constexpr int32_t LINE_LONE_CR = 2;      // a CR not followed by LF
constexpr int32_t LINE_NUL = 3;          // a NUL byte
constexpr int32_t LINE_TOO_LONG = 4;     // no line end within 250 bytes
constexpr int32_t LINE_TOO_LONG_CR = 5;  // as above, the 250th byte a CR
constexpr int32_t LINE_PAST_END = 6;     // the end of the data was reached before
constexpr int32_t LINE_LAST = 8;         // the data ended; the bytes before it form the last line

constexpr int32_t READER_WINDOW_SIZE = 600;
// A scan starts at most this far into the window and looks at no more bytes
// than this, so the window always holds every byte a scan needs.
constexpr int32_t READER_SCAN_LIMIT = 250;
constexpr uint8_t SCRAMBLE_KEY = 0x0F;

struct LineReader {
    FileHandle file = nullptr;
    const uint8_t* memory = nullptr;  // a file already in memory, read instead of file
    uint32_t memory_pos = 0;
    int32_t window_end = 0;  // one past the last valid byte of window
    int32_t read_pos = 0;    // where the next line starts
    // 0 scanning, 1 a CR was seen, 4 a bare LF was met, 6 a NUL was met,
    // 8 the end of the data was reached (final).
    int32_t scan_state = 0;
    uint32_t file_size = 0;
    uint32_t bytes_left = 0;  // bytes of the file not yet in window
    uint8_t window[READER_WINDOW_SIZE] = {};  // unscrambled
    char line[READER_WINDOW_SIZE] = {};       // the current line, never over 249 characters

    // For messages about a file: the number (from 1) of the line the last
    // read_line looked at, the lines delivered complete so far, and the last
    // result of read_line.
    int32_t line_number = 0;
    int32_t lines_ended = 0;
    int32_t last_code = LINE_OK;
};

// Opens the file at path and fills the first window. Returns 0, or 1 when
// the file cannot be opened (the reader then reports the end of the data).
int32_t open_reader(LineReader& reader, const char* path);

// Opens a scrambled file held in memory (size bytes at bytes, which must
// outlive the reader) as open_reader opens one on disk.
void open_reader_in_memory(LineReader& reader, const uint8_t* bytes, uint32_t size);

// Delivers the next line into reader.line; returns one of the LINE_ codes.
// After a failure the position stays put: calling again fails the same way.
int32_t read_line(LineReader& reader);

// The next line that is not a comment (first character '/'): 0 when one is
// in reader.line, 1 on any failure (reader.last_code tells which).
int32_t next_line(LineReader& reader);

// Closes the reader's file; safe to call more than once.
void close_reader(LineReader& reader);
