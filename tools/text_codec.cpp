/*
 * Converts between UTF-8 text and the scrambled Windows-1251 files the game reads, and reports
 * where and why a text cannot be converted. pack_text hands the work to pack_game_text and turns
 * its PackProblem into a message. unpack_text undoes the XOR byte by byte itself, tracking line
 * and column and separating what it refuses from what it only warns about. append_utf8 is shared
 * by both directions and by utf8_from_cp1251.
 */
#include "tools/text_codec.h"

#include <cstdint>
#include <cstdio>

#include "flow/line_reader.h"
#include "flow/text_packing.h"
#include "render/cp1251.h"

namespace {

std::string describe_code_point(uint32_t code) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    std::string text = name;
    // The character itself is shown only when printable: C0 controls, DEL and the C1 range 0x80 to
    // 0x9F get just the code, so 0x41 gives "U+0041 (A)" but 0x0A gives "U+000A".
    if (code >= 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0)) {
        text += " (";
        append_utf8(text, code);
        text += ")";
    }
    return text;
}

TextFinding finding(size_t line, size_t column, std::string message) {
    return TextFinding{line, column, std::move(message)};
}

}  // namespace

void append_utf8(std::string& out, uint32_t code) {
    char bytes[4];
    out.append(bytes, utf8_encode(code, bytes));
}

bool pack_text(std::string_view utf8, std::string& packed, TextFinding& error) {
    // The buffer is sized for the worst case first and trimmed to what was written; on failure
    // packed keeps that partial output.
    packed.assign(packed_capacity(utf8.size()), '\0');
    size_t packed_size = 0;
    PackProblem problem;
    const bool whole = pack_game_text(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(),
                                      reinterpret_cast<uint8_t*>(packed.data()), packed.size(), &packed_size, true,
                                      problem);
    packed.resize(packed_size);
    if (whole) return true;
    std::string message;
    switch (problem.fault) {
        case PACK_MALFORMED_UTF8: message = "malformed UTF-8"; break;
        case PACK_NUL: message = "a NUL character, where the game stops reading"; break;
        case PACK_LONE_CR: message = "a carriage return without a line feed after it"; break;
        case PACK_NO_CODE_PAGE_FORM:
            message = "the character " + describe_code_point(problem.code_point) + " has no Windows-1251 form";
            break;
        // The remaining fault is a line longer than the game's reader takes.
        default:
            message = "the line has " + std::to_string(problem.line_length) + " characters; the game reads at most " +
                      std::to_string(problem.line_limit);
            break;
    }
    error = finding(problem.line, problem.column, std::move(message));
    return false;
}

bool unpack_text(std::string_view packed, std::string& utf8, TextFinding& error,
                 std::vector<TextFinding>& warnings) {
    utf8.clear();
    warnings.clear();
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < packed.size(); ++i) {
        const uint8_t byte = static_cast<uint8_t>(packed[i]) ^ SCRAMBLE_KEY;
        // A CR LF pair becomes one LF and starts a new line; the extra ++i consumes the second
        // byte.
        if (byte == '\r' && i + 1 < packed.size() &&
            (static_cast<uint8_t>(packed[i + 1]) ^ SCRAMBLE_KEY) == '\n') {
            utf8 += '\n';
            ++i;
            ++line;
            column = 1;
            continue;
        }
        if (byte == '\n') {
            warnings.push_back(finding(line, column, "a line feed without a carriage return: the game stops reading here"));
            utf8 += '\n';
            ++line;
            column = 1;
            continue;
        }
        // A lone CR and a NUL only warn and fall through, so both reach the output as characters;
        // the control check below exempts them.
        if (byte == '\r') {
            warnings.push_back(finding(line, column, "a carriage return without a line feed: the game stops reading here"));
        } else if (byte == 0) {
            warnings.push_back(finding(line, column, "a NUL byte: the game stops reading here"));
        }
        if (byte < 0x20 && byte != '\t' && byte != '\r' && byte != 0) {
            char message[96];
            std::snprintf(message, sizeof message,
                          "not a scrambled game file: a byte unscrambles to the control character 0x%02X",
                          static_cast<unsigned>(byte));
            error = finding(line, column, message);
            return false;
        }
        const uint32_t code = cp1251_to_unicode(byte);
        // cp1251_to_unicode gives 0 for a byte with no character, so only a real NUL may map to 0.
        if (code == 0 && byte != 0) {
            error = finding(line, column,
                            "not a scrambled game file: the byte 0x98, which has no character in Windows-1251");
            return false;
        }
        append_utf8(utf8, code);
        // Each byte is one character in Windows-1251, so the column advances by one per byte.
        ++column;
    }
    return true;
}

std::string utf8_from_cp1251(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const uint8_t byte = static_cast<uint8_t>(c);
        const uint32_t code = cp1251_to_unicode(byte);
        // No unscrambling here: the bytes are taken as plain Windows-1251.
        append_utf8(out, code == 0 && byte != 0 ? 0xFFFD : code);
    }
    return out;
}
