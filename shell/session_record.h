// Recording a session as a replay file (arena --record FILE): every tick in
// play with the inputs it read and the plug-in's commands, as sim/replay.h
// lays it out. The record is built in memory made at start-up and goes to
// its file as play goes, a second of play at a time (and whenever play
// stops), so that a crash or a kill of the game keeps all but the last
// second; the closing record follows when the game has shut down.
#pragma once

#include <cstdint>

// Creates the file, writes the record's header and makes the record's
// memory; false, with the reason on standard error, when the file cannot
// be written or there is no memory.
bool StartSessionRecording(const char* path);

// True once StartSessionRecording has succeeded.
bool SessionRecording();

// The timer's callback while recording: the tick, with its inputs before
// and its checksum after, all under the world lock; then, outside the
// lock, what the record gained goes to the file when it is due. A file
// that takes no more is told once (standard error and the log), and the
// recording stops there while play goes on.
void RecordedTick(uintptr_t timer_id, uintptr_t message, uintptr_t user_data, uintptr_t reserved1,
                  uintptr_t reserved2);

// Writes the rest of the record and its closing record, and closes the
// file (after GameShutdown: no tick runs any more). False when the file
// could not be written, now or during play; each failure is told once.
bool FinishSessionRecording();
