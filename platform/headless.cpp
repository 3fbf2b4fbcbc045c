#include "platform/headless.h"

#include <cstdio>

#include "platform/platform.h"

namespace {

int message_box_count = 0;
char message_box_text[4200];
char message_box_caption[200];

}  // namespace

void PlatformMessageBox(const char* text, const char* caption) {
    ++message_box_count;
    std::snprintf(message_box_text, sizeof message_box_text, "%s", text != nullptr ? text : "");
    std::snprintf(message_box_caption, sizeof message_box_caption, "%s", caption != nullptr ? caption : "");
}

int HeadlessMessageBoxCount() { return message_box_count; }
const char* HeadlessLastMessageBoxText() { return message_box_text; }
const char* HeadlessLastMessageBoxCaption() { return message_box_caption; }

void HeadlessReset() {
    message_box_count = 0;
    message_box_text[0] = '\0';
    message_box_caption[0] = '\0';
}
