/*
 * Converts the game font's bitmaps between raw bytes and an editable text source, and imports PSF
 * console fonts by looking up each Windows-1251 code's Unicode character in the font's Unicode
 * table. font_source writes a preamble of '/' comments, then for each code a header of hex code
 * and glyph_label followed by rows of '#' and '.'. font_from_source parses exactly that form back,
 * so both depend on glyph_label producing the same text. Each glyph takes FONT_ROWS bytes at code
 * * FONT_ROWS, one byte per row, with the leftmost pixel in the top bit.
 */
#include "tools/font_source.h"

#include <array>
#include <cstdio>
#include <map>

#include "render/cp1251.h"
#include "tools/text_codec.h"

namespace {

// Codes that draw nothing by nature: controls and the one code without a
// character. Their glyphs stay blank on import.
bool invisible(uint8_t code) { return code < 0x20 || code == 0x7F || cp1251_to_unicode(code) == 0; }

// Codes whose character is a blank: an empty glyph is right for them.
bool blank(uint8_t code) { return code == 0x20 || code == 0xA0; }

std::string hex_code(int code) {
    char text[16];  // room for any unsigned value, as the compiler checks it
    // At least two uppercase digits, so 65 gives "0x41" and 10 gives "0x0A", the form parse_header
    // reads back.
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(code));
    return text;
}

struct Line {
    std::string_view text;
    size_t number;
};

// The source split into lines (LF or CR LF), numbered from 1.
std::vector<Line> split_lines(std::string_view source) {
    // A fixed three-byte prefix is dropped before splitting, so it never reaches the first header.
    if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
    std::vector<Line> lines;
    size_t number = 1;
    while (!source.empty()) {
        const size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({line, number++});
        // A last line without a line break is still kept. A trailing line break adds no empty last
        // line, because the loop stops once nothing is left.
        if (end == std::string_view::npos) break;
        source.remove_prefix(end + 1);
    }
    return lines;
}

TextFinding finding(size_t line, size_t column, std::string message) {
    return TextFinding{line, column, std::move(message)};
}

// A header line: "0xHH" and, after one blank, the label. Gives the code or
// -1 with the error filled in.
int parse_header(const Line& line, TextFinding& error) {
    const std::string_view t = line.text;
    const auto hex_digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Accepts "0x" (either case of x), two hex digits, then the end of the line or a blank. "0x41
    // A" passes; "0x4" and "0x41A" fail at column 1.
    if (t.size() < 4 || t[0] != '0' || (t[1] != 'x' && t[1] != 'X') || hex_digit(t[2]) < 0 ||
        hex_digit(t[3]) < 0 || (t.size() > 4 && t[4] != ' ')) {
        error = finding(line.number, 1,
                        "expected a glyph header: its code as 0x00..0xFF, a blank and its character");
        return -1;
    }
    const int code = hex_digit(t[2]) * 16 + hex_digit(t[3]);
    // The label is everything after the blank, so both "0x41" and "0x41 " reach the
    // missing-character error at column 5.
    const std::string_view label = t.size() > 5 ? t.substr(5) : std::string_view{};
    if (label.empty()) {
        error = finding(line.number, 5, "the header of " + hex_code(code) + " lacks its character, " +
                                            glyph_label(static_cast<uint8_t>(code)));
        return -1;
    }
    const std::string expected = glyph_label(static_cast<uint8_t>(code));
    // The label has to match glyph_label exactly, placeholders such as "<space>" included, so a
    // header cannot name a character its code does not hold.
    if (label != expected) {
        error = finding(line.number, 6, "the code " + hex_code(code) + " stands for " + expected +
                                            " in Windows-1251, not " + std::string(label));
        return -1;
    }
    return code;
}

// A glyph row: exactly eight of '#' and '.'.
bool parse_row(const Line& line, uint8_t& bits, TextFinding& error) {
    bits = 0;
    // Characters are checked before length, so a stray character is reported at its own column.
    // ".#......" gives 0x40, while "####" fails at column 5 as having 4 pixels.
    for (size_t k = 0; k < line.text.size() && k < 8; ++k) {
        const char c = line.text[k];
        if (c != '#' && c != '.') {
            error = finding(line.number, k + 1, "a glyph row holds only '#' (ink) and '.' (none)");
            return false;
        }
        if (c == '#') bits = static_cast<uint8_t>(bits | (0x80 >> k));
    }
    if (line.text.size() != 8) {
        error = finding(line.number, std::min<size_t>(line.text.size(), 8) + 1,
                        "a glyph row has 8 pixels, this one " + std::to_string(line.text.size()));
        return false;
    }
    return true;
}

// The glyphs of a PSF file: count, height, where they start and, per glyph,
// the code points the Unicode table gives it.
struct PsfGlyphs {
    size_t count = 0;
    size_t height = 0;
    size_t bytes_per_glyph = 0;
    size_t offset = 0;
    // emplace keeps the first glyph listed for a code point: when glyphs 5 and 9 both claim a
    // character, glyph 5 is imported.
    std::map<uint32_t, size_t> glyph_of;  // the first glyph of each code point
};

uint32_t le32(std::string_view s, size_t at) {
    uint32_t v = 0;
    // Little-endian: the byte at at+3 ends up on top, so 20 00 00 00 reads as 32. read_psf2 reads
    // only offsets below 32, which its size check covers.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
    return v;
}

bool read_psf1(std::string_view file, PsfGlyphs& psf, std::string& error) {
    if (file.size() < 4) return error = "the PSF header is cut short", false;
    const auto mode = static_cast<uint8_t>(file[2]);
    // Bit 0 of the mode byte doubles the count to 512. Each row is one byte, so a glyph takes
    // height bytes, and glyphs start right after the 4-byte header.
    psf.count = (mode & 0x01) != 0 ? 512 : 256;
    psf.height = static_cast<uint8_t>(file[3]);
    psf.bytes_per_glyph = psf.height;
    psf.offset = 4;
    if ((mode & 0x06) == 0) return error = "the font has no Unicode table", false;
    // The Unicode table starts right after the last glyph; for 256 glyphs of 16 rows it starts at
    // 4 + 4096 = 4100.
    size_t at = psf.offset + psf.count * psf.bytes_per_glyph;
    if (at > file.size()) return error = "the font's glyphs are cut short", false;
    // Per glyph: 16-bit code points up to 0xFFFF; 0xFFFE starts sequences
    // of several code points, which stand for no single character.
    for (size_t g = 0; g < psf.count; ++g) {
        bool in_sequence = false;
        for (;;) {
            if (at + 2 > file.size()) return error = "the Unicode table is cut short", false;
            const uint32_t v = static_cast<uint8_t>(file[at]) | (static_cast<uint8_t>(file[at + 1]) << 8);
            at += 2;
            if (v == 0xFFFF) break;
            // Entries after 0xFFFE belong to sequences until this glyph's 0xFFFF, so they never
            // map a single character to the glyph.
            if (v == 0xFFFE) in_sequence = true;
            else if (!in_sequence) psf.glyph_of.emplace(v, g);
        }
    }
    return true;
}

bool read_psf2(std::string_view file, PsfGlyphs& psf, std::string& error) {
    if (file.size() < 32) return error = "the PSF header is cut short", false;
    const uint32_t header_size = le32(file, 8);
    const uint32_t flags = le32(file, 12);
    psf.count = le32(file, 16);
    psf.bytes_per_glyph = le32(file, 20);
    psf.height = le32(file, 24);
    const uint32_t width = le32(file, 28);
    if (width != 8) return error = "the font's glyphs are " + std::to_string(width) + " pixels wide, not 8", false;
    // One byte per row means bytes_per_glyph must equal height. The count limit bounds the table
    // walk, and the header size must lie within the file before it serves as the glyph offset.
    if (psf.bytes_per_glyph != psf.height || psf.count > 65536 || header_size > file.size()) {
        return error = "the PSF header does not describe a font", false;
    }
    psf.offset = header_size;
    if ((flags & 1) == 0) return error = "the font has no Unicode table", false;
    size_t at = psf.offset + psf.count * psf.bytes_per_glyph;
    if (at > file.size()) return error = "the font's glyphs are cut short", false;
    // Per glyph: UTF-8 characters up to 0xFF; 0xFE starts sequences.
    for (size_t g = 0; g < psf.count; ++g) {
        bool in_sequence = false;
        for (;;) {
            if (at >= file.size()) return error = "the Unicode table is cut short", false;
            const auto b = static_cast<uint8_t>(file[at]);
            if (b == 0xFF) {
                ++at;
                break;
            }
            if (b == 0xFE) {
                in_sequence = true;
                ++at;
                continue;
            }
            // utf8_next moves at past the character it decodes. A negative result is treated as
            // malformed UTF-8 and ends the import.
            const int32_t code = utf8_next(file.data(), file.size(), &at);
            if (code < 0) return error = "the Unicode table holds malformed UTF-8", false;
            if (!in_sequence) psf.glyph_of.emplace(static_cast<uint32_t>(code), g);
        }
    }
    return true;
}

}  // namespace

std::string glyph_label(uint8_t code) {
    if (code == 0x20) return "<space>";
    if (code == 0xA0) return "<no-break space>";
    if (code == 0xAD) return "<soft hyphen>";
    if (code < 0x20 || code == 0x7F) return "<control>";
    const uint32_t character = cp1251_to_unicode(code);
    if (character == 0) return "<none>";
    std::string label;
    append_utf8(label, character);
    return label;
}

bool font_from_source(std::string_view source, std::vector<uint8_t>& font, TextFinding& error) {
    font.assign(FONT_BYTES, 0);
    // Line numbers start at 1, so 0 can mark a code not yet defined, and the duplicate message can
    // name the first definition's line.
    std::array<size_t, FONT_GLYPHS> defined_on{};  // header line of each code, 0 while undefined
    const std::vector<Line> lines = split_lines(source);
    size_t i = 0;
    while (i < lines.size()) {
        const Line& header = lines[i++];
        // Blank lines and '/' lines are skipped only where a header is expected. The rows after a
        // header are read without skipping, so a blank line among them fails as a row of 0 pixels.
        if (header.text.empty() || header.text.front() == '/') continue;
        const int code = parse_header(header, error);
        if (code < 0) return false;
        if (defined_on[static_cast<size_t>(code)] != 0) {
            error = finding(header.number, 1,
                            "the glyph " + hex_code(code) + " was already given on line " +
                                std::to_string(defined_on[static_cast<size_t>(code)]));
            return false;
        }
        defined_on[static_cast<size_t>(code)] = header.number;
        for (size_t r = 0; r < FONT_ROWS; ++r, ++i) {
            if (i >= lines.size()) {
                // Running out of lines is reported at the header with the count of rows found,
                // e.g. "has 3 rows" when the file ends three rows in.
                error = finding(header.number, 1,
                                "the glyph " + hex_code(code) + " has " + std::to_string(r) + " rows, not 16");
                return false;
            }
            uint8_t bits = 0;
            if (!parse_row(lines[i], bits, error)) return false;
            font[static_cast<size_t>(code) * FONT_ROWS + r] = bits;
        }
    }
    for (size_t code = 0; code < FONT_GLYPHS; ++code) {
        if (defined_on[code] == 0) {
            // Every code needs its own glyph. The smallest missing code is reported at the line
            // just past the end of the source.
            error = finding(lines.size() + 1, 1,
                            "the glyph " + hex_code(static_cast<int>(code)) + " (" +
                                glyph_label(static_cast<uint8_t>(code)) + ") is missing");
            return false;
        }
    }
    return true;
}

std::string font_source(const std::vector<uint8_t>& font, std::string_view preamble) {
    std::string out;
    while (!preamble.empty()) {
        const size_t end = preamble.find('\n');
        const std::string_view line = preamble.substr(0, end);
        // Preamble lines become '/' comments, which font_from_source skips. An empty line gets a
        // bare '/', and a trailing line break adds no extra comment.
        out += line.empty() ? "/" : "/ ";
        out += line;
        out += '\n';
        if (end == std::string_view::npos) break;
        preamble.remove_prefix(end + 1);
    }
    for (size_t code = 0; code < FONT_GLYPHS; ++code) {
        out += '\n';
        out += hex_code(static_cast<int>(code)) + " " + glyph_label(static_cast<uint8_t>(code)) + "\n";
        for (size_t r = 0; r < FONT_ROWS; ++r) {
            // A font shorter than FONT_BYTES still yields every glyph; rows past its end are
            // written as empty.
            const uint8_t bits = code * FONT_ROWS + r < font.size() ? font[code * FONT_ROWS + r] : 0;
            for (int k = 0; k < 8; ++k) out += (bits & (0x80 >> k)) != 0 ? '#' : '.';
            out += '\n';
        }
    }
    return out;
}

bool import_font(std::string_view file, ImportedFont& font, std::string& error) {
    font.glyphs.assign(FONT_BYTES, 0);
    font.missing.clear();
    // The leading bytes are compared with the fixed signatures of the two PSF versions. Anything
    // else must be the raw font, taken byte for byte.
    const bool psf1 = file.size() >= 2 && file.substr(0, 2) == "\x36\x04";
    const bool psf2 = file.size() >= 4 && file.substr(0, 4) == "\x72\xB5\x4A\x86";
    if (!psf1 && !psf2) {
        if (file.size() != FONT_BYTES) {
            error = "neither a PSF console font nor a 4,096-byte game font";
            return false;
        }
        font.glyphs.assign(file.begin(), file.end());
        return true;
    }
    PsfGlyphs psf;
    if (!(psf1 ? read_psf1(file, psf, error) : read_psf2(file, psf, error))) return false;
    if (psf.height != FONT_ROWS) {
        error = "the font's glyphs are " + std::to_string(psf.height) + " rows high, not 16";
        return false;
    }
    for (size_t code = 0; code < FONT_GLYPHS; ++code) {
        const auto byte = static_cast<uint8_t>(code);
        // Controls and codes without a character keep blank glyphs. A code whose character the PSF
        // lacks is listed in missing, unless it is 0x20 or 0xA0, whose glyph is rightly blank.
        if (invisible(byte)) continue;
        const auto found = psf.glyph_of.find(cp1251_to_unicode(byte));
        if (found == psf.glyph_of.end()) {
            if (!blank(byte)) font.missing.push_back(static_cast<int>(code));
            continue;
        }
        // The height check above makes every PSF glyph exactly FONT_ROWS bytes, so the rows copy
        // straight from the glyph's position in the file.
        const size_t from = psf.offset + found->second * psf.bytes_per_glyph;
        for (size_t r = 0; r < FONT_ROWS; ++r) font.glyphs[code * FONT_ROWS + r] = static_cast<uint8_t>(file[from + r]);
    }
    return true;
}
