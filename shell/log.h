// The progress and debug log, "Log.txt" in the current directory. Each
// line is on disk when Write returns: the file is opened, appended to and
// closed for every line. Writes from the main and the timer thread are
// serialised and never overlap.
#pragma once

#include <mutex>

#include "sim/log_writer.h"

struct LogFile final : LogWriter {
    // Empties (or creates) the file and writes "start log".
    LogFile();
    // Writes "theend".
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Appends the text unchanged, then a line end. A file that cannot be
    // opened loses the line; the program goes on.
    void Write(const char* text) override;

    std::mutex write_mutex;
};
