// The line reader against the plain model of how it splits its data, over
// any bytes; with the window refilled at every possible offset.
#include <cstdint>
#include <string>

#include "flow/line_reader.h"
#include "fuzz_file.h"
#include "support/reference_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFile file;
    file.write_scrambled(data, size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<ReferenceLine> expected = reference_lines(text);

    LineReader reader;
    FUZZ_CHECK(open_reader(reader, file.path()) == 0);
    for (const ReferenceLine& want : expected) {
        const int32_t code = read_line(reader);
        FUZZ_CHECK(code == want.code);
        FUZZ_CHECK(std::string(reader.line) == want.line);
        FUZZ_CHECK(reader.read_pos >= 0 && reader.read_pos <= reader.window_end);
        FUZZ_CHECK(reader.window_end <= READER_WINDOW_SIZE);
    }
    // After the end every call reports it; after a failure every call fails alike.
    const int32_t last = expected.back().code;
    const int32_t again = read_line(reader);
    FUZZ_CHECK(again == (last == LINE_LAST ? LINE_PAST_END : last));
    FUZZ_CHECK(reader.line[0] == '\0');
    close_reader(reader);
    return 0;
}
