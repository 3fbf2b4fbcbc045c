// Where the game's progress and debug lines go. The shell opens the log and
// sets game_log; the tick and the game flow write through it.
#pragma once

struct LogWriter {
    // Writes text as one or more whole lines; writes from the main and the
    // timer thread never overlap.
    virtual void Write(const char* text) = 0;
    virtual ~LogWriter() = default;
};

// Set first at start-up, destroyed last; null when there is no log (writers
// then skip their line).
extern LogWriter* game_log;
