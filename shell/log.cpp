#include "shell/log.h"

#include "platform/platform.h"

namespace {

constexpr const char* LOG_FILE_NAME = "Log.txt";

}  // namespace

LogFile::LogFile() {
    PlatformEmptyFile(LOG_FILE_NAME);
    Write("start log");
}

LogFile::~LogFile() { Write("theend"); }

void LogFile::Write(const char* text) {
    if (text == nullptr) return;
    std::lock_guard<std::mutex> lock(write_mutex);
    // A line that cannot be written is lost; the game goes on.
    PlatformAppendLine(LOG_FILE_NAME, text);
}
