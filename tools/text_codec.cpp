#include "tools/text_codec.h"

#include <cstdint>
#include <cstdio>

#include "flow/line_reader.h"
#include "render/cp1251.h"

namespace {

std::string describe_code_point(uint32_t code) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    std::string text = name;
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
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool pack_text(std::string_view utf8, std::string& packed, TextFinding& error) {
    packed.clear();
    size_t pos = 0;
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
    size_t line = 1;
    size_t column = 1;  // of the character about to be read
    const auto put = [&](uint8_t byte) { packed += static_cast<char>(byte ^ SCRAMBLE_KEY); };
    const auto line_too_long = [&](size_t limit) {
        error = finding(line, limit + 1,
                        "the line has " + std::to_string(column - 1) +
                            " characters; the game reads at most " + std::to_string(limit));
        return false;
    };
    while (pos < utf8.size()) {
        const int32_t code = utf8_next(utf8.data(), utf8.size(), &pos);
        if (code < 0) {
            error = finding(line, column, "malformed UTF-8");
            return false;
        }
        if (code == '\r' || code == '\n') {
            if (code == '\r') {
                if (pos >= utf8.size() || utf8[pos] != '\n') {
                    error = finding(line, column, "a carriage return without a line feed after it");
                    return false;
                }
                ++pos;
            }
            if (column - 1 > READER_MAX_LINE) return line_too_long(READER_MAX_LINE);
            put('\r');
            put('\n');
            ++line;
            column = 1;
            continue;
        }
        if (code == 0) {
            error = finding(line, column, "a NUL character, where the game stops reading");
            return false;
        }
        const int byte = cp1251_from_unicode(static_cast<uint32_t>(code));
        if (byte < 0) {
            error = finding(line, column,
                            "the character " + describe_code_point(static_cast<uint32_t>(code)) +
                                " has no Windows-1251 form");
            return false;
        }
        put(static_cast<uint8_t>(byte));
        ++column;
    }
    if (column - 1 > READER_MAX_LAST_LINE) return line_too_long(READER_MAX_LAST_LINE);
    return true;
}

bool unpack_text(std::string_view packed, std::string& utf8, TextFinding& error,
                 std::vector<TextFinding>& warnings) {
    utf8.clear();
    warnings.clear();
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < packed.size(); ++i) {
        const uint8_t byte = static_cast<uint8_t>(packed[i]) ^ SCRAMBLE_KEY;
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
        if (byte == '\r') {
            warnings.push_back(finding(line, column, "a carriage return without a line feed: the game stops reading here"));
        } else if (byte == 0) {
            warnings.push_back(finding(line, column, "a NUL byte: the game stops reading here"));
        }
        const uint32_t code = cp1251_to_unicode(byte);
        if (code == 0 && byte != 0) {
            error = finding(line, column, "the byte 0x98, which has no character in Windows-1251");
            return false;
        }
        append_utf8(utf8, code);
        ++column;
    }
    return true;
}

std::string utf8_from_cp1251(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const uint8_t byte = static_cast<uint8_t>(c);
        const uint32_t code = cp1251_to_unicode(byte);
        append_utf8(out, code == 0 && byte != 0 ? 0xFFFD : code);
    }
    return out;
}
