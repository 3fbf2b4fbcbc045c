// Controls of the headless back end, for tests and benchmarks: what the
// game asked of the platform is recorded here instead of shown.
#pragma once

// Message boxes shown since the last reset, and the last one's texts.
int HeadlessMessageBoxCount();
const char* HeadlessLastMessageBoxText();
const char* HeadlessLastMessageBoxCaption();

// Forgets everything recorded.
void HeadlessReset();
