// The help text store over any file: the text it holds is exactly the
// version line and the reader's lines, each with a line feed, and it never
// writes past its buffers.
#include <cstdint>
#include <cstring>
#include <string>

#include "flow/text_store.h"
#include "fuzz_file.h"
#include "support/reference_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFile file;
    file.write_scrambled(data, size);
    // Appended before the file is loaded, so the store's text starts with it and line_count counts
    // it as one line beside the reader's lines.
    const std::string version(79, 'v');

    TextStore store;
    const int32_t checked = check_text_file(store, file.path());
    // An empty file must be refused with the empty-or-huge code, and an oversized one with the
    // too-large code.
    if (size == 0) FUZZ_CHECK(checked == TEXT_FILE_EMPTY_OR_HUGE);
    if (size > static_cast<size_t>(TEXT_STORE_MAX_FILE_SIZE)) FUZZ_CHECK(checked == TEXT_FILE_TOO_LARGE);
    // Only a file the check accepts goes on to be loaded.
    if (checked != TEXT_FILE_OK) return 0;
    FUZZ_CHECK(store.file_size == static_cast<int32_t>(size));
    FUZZ_CHECK(store.init_store() == 0);
    FUZZ_CHECK(store.append_text(version.c_str()) == 0);
    // Made nonzero here so the check after loading shows that a load resets the scroll position.
    store.scroll_offset = 32;
    FUZZ_CHECK(load_text_file(store) == 0);
    FUZZ_CHECK(store.scroll_offset == 0);

    std::string expected = version;
    const std::vector<ReferenceLine> lines =
        reference_lines(std::string(reinterpret_cast<const char*>(data), size));
    // The expected text is the version line followed by each reference line plus a line feed.
    for (const ReferenceLine& line : lines) expected += line.line + "\n";
    FUZZ_CHECK(store.line_count == static_cast<int32_t>(lines.size()) + 1);
    FUZZ_CHECK(store.text_end - store.text == static_cast<long>(expected.size()));
    // Compares one byte past the expected size, so the terminator after the text is checked too.
    FUZZ_CHECK(std::memcmp(store.text, expected.data(), expected.size() + 1) == 0);
    // The held text must stay below the file size plus the slack the store allows.
    FUZZ_CHECK(store.text_end - store.text < store.file_size + TEXT_STORE_SLACK);
    // lines has line_count + 1 entries; the starts may repeat but never go backwards, and the last
    // must be text_end.
    for (int32_t i = 0; i < store.line_count; ++i) FUZZ_CHECK(store.lines[i] <= store.lines[i + 1]);
    FUZZ_CHECK(store.lines[store.line_count] == store.text_end);
    return 0;
}
