// Recording a session as a replay file (arena --record FILE): every tick in
// play with the inputs it read and the plug-in's commands, as sim/replay.h
// lays it out. The record is kept in memory made at start-up and written
// when the game has shut down, so that play allocates and writes nothing.
#pragma once

#include <cstdint>

// Creates the file and makes the record's memory; false, with the reason on
// standard error, when the file cannot be created or there is no memory.
bool StartSessionRecording(const char* path);

// True once StartSessionRecording has succeeded.
bool SessionRecording();

// The timer's callback while recording: the tick, with its inputs before
// and its checksum after, all under the world lock.
void RecordedTick(uintptr_t timer_id, uintptr_t message, uintptr_t user_data, uintptr_t reserved1,
                  uintptr_t reserved2);

// Closes the record and writes the file (after GameShutdown: no tick runs
// any more). False when the file could not be written; the log says so.
bool FinishSessionRecording();
