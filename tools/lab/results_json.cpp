// The lab's results as JSON, and a strict reader of that one format, so
// that the parts of a run spread over machines merge without guesswork.
//
// Strings are written as UTF-8. What a plug-in prints need not be UTF-8:
// a byte that is not part of a well-formed UTF-8 character is written as
// \u0080..\u00ff, which this reader takes back as that same byte, so the
// output survives a round trip exactly (other JSON readers see the
// Latin-1 character of that number, which is still valid JSON).
#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "tools/lab/report.h"
#include "tools/text_codec.h"

namespace {

// The reader compares the "format" string byte for byte and the "version" number's text exactly,
// so a file of another format or version is refused rather than half read.
const char* const FORMAT_NAME = "arena-lab results";
constexpr int64_t FORMAT_VERSION = 1;

// A round's number fields, in the order they are written; a field that
// holds its default value is left out (except those marked always).
struct RoundField {
    // Exactly one of small and large is set in each entry; put_round and read_round reach the
    // member through whichever is non-null. low and high bound what the reader accepts, and always
    // makes the writer emit the key even when it holds its default.
    const char* key;
    int32_t RoundResult::*small;  // one of these two
    int64_t RoundResult::*large;
    int64_t low;
    int64_t high;
    bool always;
};
constexpr int64_t INT32_TOP = std::numeric_limits<int32_t>::max();
constexpr int64_t INT64_TOP = std::numeric_limits<int64_t>::max();
// Both directions look a key up here, so a field's spelling and range are kept in one place. ticks
// is the only entry marked always, so every written round shows it.
const RoundField ROUND_FIELDS[] = {
    {"ticks", &RoundResult::ticks, nullptr, 0, INT32_TOP, true},
    {"fault_tick", &RoundResult::fault_tick, nullptr, 0, INT32_TOP, false},
    {"signal", &RoundResult::signal, nullptr, 0, INT32_TOP, false},
    {"exit_code", &RoundResult::exit_code, nullptr, -1, 255, false},
    {"hp_lost", &RoundResult::hp_lost, nullptr, 0, INT32_TOP, false},
    {"bot_shots", &RoundResult::bot_shots, nullptr, 0, INT32_TOP, false},
    {"hits_on_player", &RoundResult::hits_on_player, nullptr, 0, INT32_TOP, false},
    {"bot_ticks", nullptr, &RoundResult::bot_ticks, 0, INT64_TOP, false},
    {"blocked_bot_ticks", nullptr, &RoundResult::blocked_bot_ticks, 0, INT64_TOP, false},
    {"first_in_box_tick", &RoundResult::first_in_box_tick, nullptr, -1, INT32_TOP, false},
    {"calls", nullptr, &RoundResult::calls, 0, INT64_TOP, false},
    {"odd_commands", nullptr, &RoundResult::odd_commands, 0, INT64_TOP, false},
    {"worst_call_ns", nullptr, &RoundResult::worst_call_ns, 0, INT64_TOP, false},
};

// The return after the switch covers a value outside the three named ones, which is then written
// as none.
const char* fault_name(PluginFault fault) {
    switch (fault) {
        case PluginFault::None: return "none";
        case PluginFault::WroteOutsideMemory: return "wrote outside its memory area";
        case PluginFault::WroteIntoWalls: return "wrote into the wall table";
    }
    return "none";
}

// Goes through fault_name rather than a second table, so written names and names read back stay in
// step. An unknown name leaves fault untouched and returns false.
bool fault_from_name(const std::string& name, PluginFault& fault) {
    for (const PluginFault f : {PluginFault::None, PluginFault::WroteOutsideMemory, PluginFault::WroteIntoWalls}) {
        if (name == fault_name(f)) {
            fault = f;
            return true;
        }
    }
    return false;
}

// ---- Writing

void put_string(std::string& out, const std::string& s) {
    // Walks s one character at a time rather than one byte at a time, so a well-formed multi-byte
    // UTF-8 character is never split by the escaping below.
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t length = utf8_char_length(s, i);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F || length == 0) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            // A valid character is copied whole and i jumps past all its bytes. The continue skips
            // the single-step ++i below.
            out.append(s, i, length);
            i += length;
            continue;
        }
        ++i;
    }
    out += '"';
}

void put_key(std::string& out, const char* key) {
    put_string(out, key);
    out += ": ";
}

void put_double(std::string& out, double value, int decimals) {
    char text[64];
    // Fixed-point with the given number of decimals, so 0.12345 with 3 decimals is written as
    // 0.123.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    out += text;
}

void put_median(std::string& out, double median) {
    // A negative median is written as null instead of a number. read_level accepts a number or
    // null for each figure.
    if (median < 0) {
        out += "null";
    } else {
        put_double(out, median, 1);
    }
}

void put_string_list(std::string& out, const std::vector<std::string>& list) {
    out += '[';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += ", ";
        put_string(out, list[i]);
    }
    out += ']';
}

// The sample as it is when small, else evenly spaced quantiles of it.
std::vector<int32_t> bounded_sample(const std::vector<int32_t>& sample) {
    // A sample at or under the bound is returned in its recorded order. Otherwise index
    // (2k+1)*size/(2*JSON_CALL_SAMPLE) takes the middle of each equal slice. Keeping 4 of 100
    // sorted values takes indices 12, 37, 62 and 87. The index stays below size because 2k+1 is
    // always below 2*JSON_CALL_SAMPLE.
    if (sample.size() <= JSON_CALL_SAMPLE) return sample;
    std::vector<int32_t> sorted = sample;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int32_t> kept(JSON_CALL_SAMPLE);
    for (size_t k = 0; k < JSON_CALL_SAMPLE; ++k) {
        kept[k] = sorted[(2 * k + 1) * sorted.size() / (2 * JSON_CALL_SAMPLE)];
    }
    return kept;
}

void put_round(std::string& out, const RoundResult& r) {
    // One default-constructed RoundResult is shared by all calls, and a field equal to its value
    // here is left out. read_level maps each round into a fresh RoundResult, so an omitted field
    // reads back as the same default.
    static const RoundResult defaults;
    // Rounds are stored from 0 but written from 1. read_round accepts 1 up to the header's rounds
    // and subtracts 1 again.
    out += "{\"round\": " + std::to_string(static_cast<int64_t>(r.round) + 1) + ", \"outcome\": ";
    put_string(out, outcome_name(r.outcome));
    for (const RoundField& f : ROUND_FIELDS) {
        // Both member types are widened to int64_t, so one comparison and one to_string serve
        // every field.
        const int64_t value = f.small != nullptr ? r.*f.small : r.*f.large;
        const int64_t fallback = f.small != nullptr ? defaults.*f.small : defaults.*f.large;
        if (value == fallback && !f.always) continue;
        out += ", ";
        put_key(out, f.key);
        out += std::to_string(value);
    }
    // detail, fault and plugin_output are written only when set. read_round does not require them,
    // so an absent key leaves the default empty string or PluginFault::None.
    if (!r.detail.empty()) {
        out += ", ";
        put_key(out, "detail");
        put_string(out, r.detail);
    }
    if (r.fault != PluginFault::None) {
        out += ", ";
        put_key(out, "fault");
        put_string(out, fault_name(r.fault));
    }
    if (!r.output.empty()) {
        out += ", ";
        put_key(out, "plugin_output");
        put_string(out, r.output);
    }
    out += '}';
}

void put_level(std::string& out, const LevelSummary& s) {
    // read_level checks these figures only for being a number or null and stores none of them.
    // Changing them in a file therefore changes nothing that is read back.
    const LevelFigures f = figures_of(s);
    out += "    {";
    put_key(out, "plugin");
    put_string(out, s.plugin);
    out += ", ";
    put_key(out, "level");
    put_string(out, s.level);
    out += ", \"player_size\": " + std::to_string(s.player_size);
    out += ", \"plugin_seeded\": ";
    out += s.plugin_seeded ? "true" : "false";
    out += ",\n     \"load_error\": ";
    // An empty load_error is written as null. read_level refuses an empty string there, so each
    // state has exactly one spelling.
    if (s.load_error.empty()) {
        out += "null";
    } else {
        put_string(out, s.load_error);
    }
    if (!s.load_output.empty()) {
        out += ", \"load_output\": ";
        put_string(out, s.load_output);
    }
    out += ",\n     \"rounds\": " + std::to_string(f.rounds) + ", \"wins\": " + std::to_string(f.wins) +
           ", \"losses\": " + std::to_string(f.losses) + ", \"timeouts\": " + std::to_string(f.timeouts) +
           ", \"faults\": " + std::to_string(f.faults) + ",\n     \"median_ticks_to_win\": ";
    put_median(out, f.median_win_ticks);
    out += ", \"mean_hp_lost\": ";
    put_double(out, f.mean_hp_lost, 3);
    out += ", \"bot_shots\": " + std::to_string(f.bot_shots) +
           ", \"hits_on_player\": " + std::to_string(f.hits_on_player) + ",\n     \"blocked_share\": ";
    put_double(out, f.blocked_share, 4);
    out += ", \"median_first_in_box_tick\": ";
    put_median(out, f.median_first_in_box);
    // Unlike the figures, plugin_calls, odd_commands and worst_call_ns are stored back into the
    // summary by read_level.
    out += ",\n     \"plugin_calls\": " + std::to_string(s.calls) +
           ", \"odd_commands\": " + std::to_string(s.odd_commands) +
           ", \"worst_call_ns\": " + std::to_string(s.worst_call_ns) + ", \"median_call_us\": ";
    put_double(out, f.median_call_us, 3);
    out += ", \"worst_call_us\": ";
    put_double(out, f.worst_call_us, 3);
    out += ",\n     \"call_ns_sample\": [";
    // Only the bounded sample is written. A summary read back may therefore hold the quantiles in
    // call_ns rather than every call's time.
    const std::vector<int32_t> sample = bounded_sample(s.call_ns);
    for (size_t i = 0; i < sample.size(); ++i) {
        // A line break comes before items 16, 32 and so on, so each line holds sixteen numbers.
        if (i > 0) out += i % 16 == 0 ? ",\n       " : ", ";
        out += std::to_string(sample[i]);
    }
    out += "],\n     \"round_results\": [";
    // Rounds are written in the summary's order. The reader accepts any order but refuses a round
    // number given twice.
    for (size_t i = 0; i < s.rounds.size(); ++i) {
        out += i > 0 ? ",\n       " : "\n       ";
        put_round(out, s.rounds[i]);
    }
    out += "]}";
}

std::string results_json(const RunHeader& h, const std::vector<LevelSummary>& summaries) {
    // The whole text is built in memory so that write_json can hand it to one fwrite. read_results
    // accepts keys in any order, so the order here is only for people reading the file.
    std::string out = "{\n  ";
    put_key(out, "format");
    put_string(out, FORMAT_NAME);
    out += ", \"version\": " + std::to_string(FORMAT_VERSION) + ",\n";
    out += "  \"rounds\": " + std::to_string(h.rounds) + ", \"tick_limit\": " + std::to_string(h.tick_limit) +
           ", \"seed\": " + std::to_string(h.seed) + ", \"call_limit_ms\": " + std::to_string(h.call_limit_ms) +
           ",\n  \"shard\": " + std::to_string(h.shard) + ", \"shards\": " + std::to_string(h.shards) +
           ",\n  \"plugins\": ";
    put_string_list(out, h.plugins);
    out += ",\n  \"level_labels\": ";
    put_string_list(out, h.levels);
    out += ",\n  \"levels\": [";
    for (size_t i = 0; i < summaries.size(); ++i) {
        out += i > 0 ? ",\n" : "\n";
        put_level(out, summaries[i]);
    }
    // An empty level list closes as [] on the same line; otherwise the closing bracket gets its
    // own indented line.
    out += summaries.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

// ---- Reading: the text into values, then the values into results.

struct JsonValue {
    // Kind decides which fields carry meaning: truth for Bool, text for Number and String, items
    // for Array, and items with keys for Object.
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    // The line where the value's first character sits. map_fail uses it so that mapping errors
    // point into the file.
    int32_t line = 0;
    bool truth = false;
    std::string text;               // a number's text, a string's bytes
    std::vector<JsonValue> items;   // an array's items, an object's values
    // parse_object pushes a key and its value slot together, so keys[k] always names items[k].
    std::vector<std::string> keys;  // an object's keys, beside its values
};

struct Parser {
    // A reference to the text being read, so that text must outlive the Parser; read_json keeps
    // both in one scope.
    const std::string& text;
    // The offset of the next unread byte. Every parse_ helper except parse_value expects it on the
    // first character of its value and leaves it just past the end.
    size_t at = 0;
    // skip_space counts this up at each newline. Strings cannot hold a raw newline, so this is the
    // only place lines are counted.
    int32_t line = 1;
    // parse_value raises this around each object or list and checks it against MOST_DEPTH.
    int32_t depth = 0;
    std::string error;  // with its line
};

// Deep enough for the results, shallow enough that no file can exhaust the stack.
constexpr int32_t MOST_DEPTH = 16;

// Always returns false, so callers can write return parse_fail(...). read_json later puts the path
// in front, giving path:line: message.
bool parse_fail(Parser& p, const std::string& message) {
    p.error = std::to_string(p.line) + ": " + message;
    return false;
}

void skip_space(Parser& p) {
    // Only space, tab, CR and LF are skipped, which is JSON's whitespace.
    while (p.at < p.text.size()) {
        const char c = p.text[p.at];
        if (c == '\n') {
            ++p.line;
        } else if (c != ' ' && c != '\t' && c != '\r') {
            return;
        }
        ++p.at;
    }
}

bool at_end(const Parser& p) { return p.at >= p.text.size(); }
// Returns '\0' past the end. Nothing below matches '\0', so truncated text fails with the message
// of whatever was expected.
char peek(const Parser& p) { return at_end(p) ? '\0' : p.text[p.at]; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }


bool parse_hex4(Parser& p, uint32_t& value) {
    // Four bytes must remain before any are read, so p.at never runs past the text. Each digit
    // accumulates as value*16+digit, so 00e9 gives 0xE9.
    if (p.at + 4 > p.text.size()) return parse_fail(p, "expected four hex digits after \\u");
    value = 0;
    for (int k = 0; k < 4; ++k) {
        const char c = p.text[p.at++];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            return parse_fail(p, "expected four hex digits after \\u");
        }
        value = value * 16 + digit;
    }
    return true;
}

bool parse_string(Parser& p, std::string& out) {
    ++p.at;  // the opening quote
    out.clear();
    for (;;) {
        if (at_end(p)) return parse_fail(p, "a string runs to the end of the file");
        const auto c = static_cast<unsigned char>(p.text[p.at]);
        if (c == '"') {
            ++p.at;
            return true;
        }
        // Raw control bytes, newline included, end the read here. This is also why skip_space
        // alone keeps the line count right.
        if (c < 0x20) return parse_fail(p, "a control character inside a string (it should be escaped)");
        if (c != '\\') {
            const size_t length = utf8_char_length(p.text, p.at);
            if (length == 0) return parse_fail(p, "a string that is not valid UTF-8");
            out.append(p.text, p.at, length);
            p.at += length;
            continue;
        }
        ++p.at;
        if (at_end(p)) return parse_fail(p, "a string runs to the end of the file");
        const char e = p.text[p.at++];
        switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint32_t code = 0;
                if (!parse_hex4(p, code)) return false;
                // Values up to 0xFF become one raw byte rather than their UTF-8 form. This matches
                // how put_string writes bytes that are not valid UTF-8.
                if (code <= 0xFF) {
                    out += static_cast<char>(code);  // a byte, see the top of the file
                } else if (code >= 0xD800 && code <= 0xDBFF) {
                    uint32_t low = 0;
                    // compare reads fewer than 2 bytes when the text ends, so a truncated pair
                    // fails as a lone surrogate instead of reading past the end.
                    if (p.text.compare(p.at, 2, "\\u") != 0) return parse_fail(p, "a lone surrogate in \\u");
                    p.at += 2;
                    if (!parse_hex4(p, low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF) return parse_fail(p, "a lone surrogate in \\u");
                    append_utf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    return parse_fail(p, "a lone surrogate in \\u");
                } else {
                    append_utf8(out, code);
                }
                break;
            }
            default: return parse_fail(p, std::string("an unknown escape \\") + e + " in a string");
        }
    }
}

bool parse_number(Parser& p, std::string& out) {
    // Checks the JSON number grammar but keeps the text unconverted; read_integer and read_seed
    // convert it later. A leading 0 ends the integer part, so in 012 the caller then fails on the
    // unexpected 1.
    const size_t start = p.at;
    // A minus must be followed by a digit, so a lone - fails at the digit check below.
    if (peek(p) == '-') ++p.at;
    if (peek(p) == '0') {
        ++p.at;
    } else if (is_digit(peek(p))) {
        while (is_digit(peek(p))) ++p.at;
    } else {
        return parse_fail(p, "expected a digit");
    }
    if (peek(p) == '.') {
        ++p.at;
        if (!is_digit(peek(p))) return parse_fail(p, "expected a digit after the decimal point");
        while (is_digit(peek(p))) ++p.at;
    }
    if (peek(p) == 'e' || peek(p) == 'E') {
        ++p.at;
        if (peek(p) == '+' || peek(p) == '-') ++p.at;
        if (!is_digit(peek(p))) return parse_fail(p, "expected a digit in the exponent");
        while (is_digit(peek(p))) ++p.at;
    }
    out.assign(p.text, start, p.at - start);
    return true;
}

bool parse_value(Parser& p, JsonValue& value);

// Called with p.at on '['. Each item slot is appended before it is parsed, so a failure leaves a
// partly filled value behind. Every failure ends the whole read, though.
bool parse_array(Parser& p, JsonValue& value) {
    value.kind = JsonValue::Kind::Array;
    ++p.at;
    skip_space(p);
    if (peek(p) == ']') {
        ++p.at;
        return true;
    }
    for (;;) {
        value.items.emplace_back();
        if (!parse_value(p, value.items.back())) return false;
        skip_space(p);
        if (peek(p) == ',') {
            ++p.at;
            continue;
        }
        if (peek(p) == ']') {
            ++p.at;
            return true;
        }
        return parse_fail(p, "expected ',' or ']' after an item of a list");
    }
}

// Called with p.at on '{'. Keys are compared only with earlier keys of this same object, so the
// same key may appear in different objects.
bool parse_object(Parser& p, JsonValue& value) {
    value.kind = JsonValue::Kind::Object;
    ++p.at;
    skip_space(p);
    if (peek(p) == '}') {
        ++p.at;
        return true;
    }
    for (;;) {
        skip_space(p);
        if (peek(p) != '"') return parse_fail(p, "expected a key in quotes");
        std::string key;
        if (!parse_string(p, key)) return false;
        for (const std::string& seen : value.keys) {
            // A linear scan over this object's keys so far refuses a repeated key. A file
            // therefore cannot give two values and have one silently win.
            if (seen == key) return parse_fail(p, "the key \"" + key + "\" is given twice");
        }
        skip_space(p);
        if (peek(p) != ':') return parse_fail(p, "expected ':' after the key \"" + key + "\"");
        ++p.at;
        // The key is stored only after its ':' is found, and together with its value slot, which
        // keeps keys and items parallel.
        value.keys.push_back(key);
        value.items.emplace_back();
        if (!parse_value(p, value.items.back())) return false;
        skip_space(p);
        if (peek(p) == ',') {
            ++p.at;
            continue;
        }
        if (peek(p) == '}') {
            ++p.at;
            return true;
        }
        return parse_fail(p, "expected ',' or '}' after the value of \"" + key + "\"");
    }
}

// Matches only the letters of the word, so trueX reads as true and leaves X for the caller to
// reject.
bool parse_word(Parser& p, const char* word) {
    const size_t n = std::strlen(word);
    // compare stops at the end of the text, so a word cut off by the end of file fails here.
    if (p.text.compare(p.at, n, word) != 0) return parse_fail(p, "expected a value");
    p.at += n;
    return true;
}

bool parse_value(Parser& p, JsonValue& value) {
    skip_space(p);
    // Taken after skipping space, so this is the line of the value's first character.
    value.line = p.line;
    if (at_end(p)) return parse_fail(p, "expected a value, found the end of the file");
    const char c = peek(p);
    if (c == '{' || c == '[') {
        // Depth is checked before recursing, so nesting beyond MOST_DEPTH fails with a message
        // instead of using more stack. It is lowered again on success and on failure alike.
        if (++p.depth > MOST_DEPTH) return parse_fail(p, "lists and objects nested too deeply");
        const bool ok = c == '{' ? parse_object(p, value) : parse_array(p, value);
        --p.depth;
        return ok;
    }
    if (c == '"') {
        value.kind = JsonValue::Kind::String;
        return parse_string(p, value.text);
    }
    if (c == '-' || is_digit(c)) {
        value.kind = JsonValue::Kind::Number;
        return parse_number(p, value.text);
    }
    if (c == 't' || c == 'f') {
        value.kind = JsonValue::Kind::Bool;
        value.truth = c == 't';
        return parse_word(p, c == 't' ? "true" : "false");
    }
    if (c == 'n') {
        value.kind = JsonValue::Kind::Null;
        return parse_word(p, "null");
    }
    return parse_fail(p, "expected a value");
}

// The values into results: every key known, every needed key there, every
// number whole and in range where it must be.
struct Mapper {
    // path is put in front of every mapping message, and error holds the first failure, after
    // which mapping stops.
    std::string path;
    std::string error;
};

bool map_fail(Mapper& m, const JsonValue& at, const std::string& message) {
    // Builds path:line: message, the same form read_json gives parse errors.
    m.error = m.path + ":" + std::to_string(at.line) + ": " + message;
    return false;
}

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

// Only number text that strtoll consumes entirely passes, so 3.0 and 1e3 are refused where it
// stops. errno catches values beyond long long. For example, 300 against -1..255 fails with the
// allowed range named in the message.
bool read_integer(Mapper& m, const JsonValue& v, const std::string& key, int64_t low, int64_t high, int64_t& out) {
    const std::string range = " should be a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    if (v.kind != JsonValue::Kind::Number) return map_fail(m, v, quoted(key) + range);
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(v.text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || n < low || n > high) return map_fail(m, v, quoted(key) + range);
    out = n;
    return true;
}

bool read_seed(Mapper& m, const JsonValue& v, uint64_t& out) {
    const char* const message = "\"seed\" should be a whole number from 0 to 18446744073709551615";
    // v.text is never empty for a Number, since parse_number needs a digit. A leading minus is
    // refused first because strtoull would accept it and wrap the value. The full uint64_t range
    // is allowed.
    if (v.kind != JsonValue::Kind::Number || v.text[0] == '-') return map_fail(m, v, message);
    errno = 0;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(v.text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0) return map_fail(m, v, message);
    out = n;
    return true;
}

bool read_string(Mapper& m, const JsonValue& v, const std::string& key, std::string& out) {
    if (v.kind != JsonValue::Kind::String) return map_fail(m, v, quoted(key) + " should be a string");
    out = v.text;
    return true;
}

bool read_bool(Mapper& m, const JsonValue& v, const std::string& key, bool& out) {
    if (v.kind != JsonValue::Kind::Bool) return map_fail(m, v, quoted(key) + " should be true or false");
    out = v.truth;
    return true;
}

bool read_string_list(Mapper& m, const JsonValue& v, const std::string& key, std::vector<std::string>& out) {
    if (v.kind != JsonValue::Kind::Array) return map_fail(m, v, quoted(key) + " should be a list of strings");
    out.clear();
    for (const JsonValue& item : v.items) {
        if (item.kind != JsonValue::Kind::String) return map_fail(m, item, quoted(key) + " should be a list of strings");
        out.push_back(item.text);
    }
    return true;
}

// The keys an object must have, once it has been read.
bool require(Mapper& m, const JsonValue& object, const char* what, std::initializer_list<const char*> keys) {
    // Runs before the keys are mapped, so a missing key is reported at the object's own line. Each
    // required key costs one scan of the object's keys.
    for (const char* key : keys) {
        bool found = false;
        for (const std::string& k : object.keys) found = found || k == key;
        if (!found) return map_fail(m, object, "no " + quoted(key) + " in " + what);
    }
    return true;
}

bool read_round(Mapper& m, const JsonValue& v, int32_t rounds, RoundResult& r) {
    if (v.kind != JsonValue::Kind::Object) return map_fail(m, v, "expected a round result (an object)");
    if (!require(m, v, "a round result", {"round", "outcome"})) return false;
    for (size_t k = 0; k < v.keys.size(); ++k) {
        const std::string& key = v.keys[k];
        const JsonValue& x = v.items[k];
        int64_t n = 0;
        if (key == "round") {
            // The round must lie from 1 to the header's rounds and is stored from 0.
            if (!read_integer(m, x, key, 1, rounds, n)) return false;
            r.round = static_cast<int32_t>(n - 1);
        } else if (key == "outcome") {
            if (x.kind != JsonValue::Kind::String || !outcome_from_name(x.text, r.outcome)) {
                return map_fail(m, x, "\"outcome\" should be one of \"won\", \"lost\", \"timed out\", \"crashed\", "
                                      "\"hung\", \"corrupting\", \"broke the rules\", \"failed to load\", \"failed\"");
            }
        } else if (key == "detail") {
            if (!read_string(m, x, key, r.detail)) return false;
        } else if (key == "plugin_output") {
            if (!read_string(m, x, key, r.output)) return false;
        } else if (key == "fault") {
            if (x.kind != JsonValue::Kind::String || !fault_from_name(x.text, r.fault)) {
                return map_fail(m, x, "\"fault\" should be \"wrote outside its memory area\" or \"wrote into the wall table\"");
            }
        } else {
            const RoundField* field = nullptr;
            // Scans the whole table and keeps the last match. The table's keys are distinct, so at
            // most one entry matches.
            for (const RoundField& f : ROUND_FIELDS) field = key == f.key ? &f : field;
            if (field == nullptr) return map_fail(m, x, "unknown key " + quoted(key) + " in a round result");
            // The table's range bounds the value, and every small field's range fits int32_t, so
            // the cast below loses nothing.
            if (!read_integer(m, x, key, field->low, field->high, n)) return false;
            if (field->small != nullptr) {
                r.*field->small = static_cast<int32_t>(n);
            } else {
                r.*field->large = n;
            }
        }
    }
    return true;
}

// The figures a level carries for other programs: worked out again from the
// rounds when read, so only their form is checked.
const char* const LEVEL_FIGURES[] = {"rounds", "wins", "losses", "timeouts", "faults", "median_ticks_to_win",
                                     "mean_hp_lost", "bot_shots", "hits_on_player", "blocked_share",
                                     "median_first_in_box_tick", "median_call_us", "worst_call_us"};

// header must already hold plugins, levels and rounds, because the plug-in name, level name and
// round numbers are checked against it.
bool read_level(Mapper& m, const JsonValue& v, const RunHeader& header, LevelSummary& s) {
    if (v.kind != JsonValue::Kind::Object) return map_fail(m, v, "expected the results of a level (an object)");
    if (!require(m, v, "a level's results",
                 {"plugin", "level", "player_size", "plugin_seeded", "load_error", "plugin_calls", "odd_commands",
                  "worst_call_ns", "call_ns_sample", "round_results"})) {
        return false;
    }
    // require and the list check below guarantee that this points to an array before rounds->items
    // is used.
    const JsonValue* rounds = nullptr;
    for (size_t k = 0; k < v.keys.size(); ++k) {
        const std::string& key = v.keys[k];
        const JsonValue& x = v.items[k];
        int64_t n = 0;
        bool ok = true;
        if (key == "plugin") {
            ok = read_string(m, x, key, s.plugin);
        } else if (key == "level") {
            ok = read_string(m, x, key, s.level);
        } else if (key == "player_size") {
            ok = read_integer(m, x, key, 0, std::numeric_limits<uint32_t>::max(), n);
            s.player_size = static_cast<uint32_t>(n);
        } else if (key == "plugin_seeded") {
            ok = read_bool(m, x, key, s.plugin_seeded);
        } else if (key == "load_error") {
            // null leaves load_error empty, which is the state that put_level writes as null; a
            // string is copied.
            ok = x.kind == JsonValue::Kind::Null || read_string(m, x, key, s.load_error);
            if (ok && x.kind == JsonValue::Kind::String && x.text.empty()) {
                ok = map_fail(m, x, "\"load_error\" should be null or the reason");
            }
        } else if (key == "load_output") {
            ok = read_string(m, x, key, s.load_output);
        } else if (key == "plugin_calls") {
            ok = read_integer(m, x, key, 0, INT64_TOP, s.calls);
        } else if (key == "odd_commands") {
            ok = read_integer(m, x, key, 0, INT64_TOP, s.odd_commands);
        } else if (key == "worst_call_ns") {
            ok = read_integer(m, x, key, 0, INT64_TOP, s.worst_call_ns);
        } else if (key == "call_ns_sample") {
            if (x.kind != JsonValue::Kind::Array) return map_fail(m, x, "\"call_ns_sample\" should be a list");
            for (const JsonValue& item : x.items) {
                // Each sample value must fit int32_t. Values are appended, which relies on s
                // starting empty.
                if (!read_integer(m, item, "call_ns_sample", 0, INT32_TOP, n)) return false;
                s.call_ns.push_back(static_cast<int32_t>(n));
            }
        } else if (key == "round_results") {
            if (x.kind != JsonValue::Kind::Array) return map_fail(m, x, "\"round_results\" should be a list");
            rounds = &x;
        } else {
            bool figure = false;
            // A figure's value is checked and then dropped. null is allowed because put_median
            // writes null for a negative median.
            for (const char* f : LEVEL_FIGURES) figure = figure || key == f;
            if (!figure) return map_fail(m, x, "unknown key " + quoted(key) + " in a level's results");
            if (x.kind != JsonValue::Kind::Number && x.kind != JsonValue::Kind::Null) {
                return map_fail(m, x, quoted(key) + " should be a number or null");
            }
        }
        if (!ok) return false;
    }
    // Checked after the loop because plugin and level may come in any key order.
    bool known_plugin = false;
    for (const std::string& p : header.plugins) known_plugin = known_plugin || p == s.plugin;
    if (!known_plugin) return map_fail(m, v, "the plug-in " + s.plugin + " is not in the run's \"plugins\"");
    bool known_level = false;
    for (const std::string& l : header.levels) known_level = known_level || l == s.level;
    if (!known_level) return map_fail(m, v, "the level " + s.level + " is not in the run's \"level_labels\"");
    // Rounds are mapped only after every key has been seen, bounded by header.rounds. Nothing
    // requires every round to appear.
    for (const JsonValue& item : rounds->items) {
        RoundResult r;
        if (!read_round(m, item, header.rounds, r)) return false;
        s.rounds.push_back(std::move(r));
    }
    std::vector<std::pair<int32_t, int32_t>> numbers;  // round, line
    for (size_t i = 0; i < s.rounds.size(); ++i) numbers.emplace_back(s.rounds[i].round, rounds->items[i].line);
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 1; i < numbers.size(); ++i) {
        if (numbers[i].first == numbers[i - 1].first) {
            m.error = m.path + ":" + std::to_string(std::max(numbers[i].second, numbers[i - 1].second)) + ": round " +
                      std::to_string(numbers[i].first + 1) + " is given twice";
            return false;
        }
    }
    return true;
}

bool read_results(Mapper& m, const JsonValue& v, RunHeader& h, std::vector<LevelSummary>& summaries) {
    if (v.kind != JsonValue::Kind::Object) return map_fail(m, v, "expected the lab's results (an object)");
    if (!require(m, v, "the results", {"format"})) return false;
    for (size_t k = 0; k < v.keys.size(); ++k) {
        // format is checked before the other required keys. Some other JSON file then reports that
        // it is not these results rather than naming a missing key.
        if (v.keys[k] == "format" && (v.items[k].kind != JsonValue::Kind::String || v.items[k].text != FORMAT_NAME)) {
            return map_fail(m, v.items[k], "these are not arena-lab results (\"format\" is not \"arena-lab results\")");
        }
    }
    if (!require(m, v, "the results",
                 {"version", "rounds", "tick_limit", "seed", "call_limit_ms", "shard", "shards", "plugins",
                  "level_labels", "levels"})) {
        return false;
    }
    // The header first, so that the levels can be checked against it.
    const JsonValue* levels = nullptr;
    const JsonValue* shard = nullptr;
    for (size_t k = 0; k < v.keys.size(); ++k) {
        const std::string& key = v.keys[k];
        const JsonValue& x = v.items[k];
        int64_t n = 0;
        bool ok = true;
        if (key == "format") {
            // checked above
        } else if (key == "version") {
            // The number's text must equal the written version exactly, so 1.0 or 1e0 is also
            // taken as another version.
            if (x.kind != JsonValue::Kind::Number || x.text != std::to_string(FORMAT_VERSION)) {
                return map_fail(m, x, "results of another version of arena-lab (format version " + x.text +
                                          "; this one reads version " + std::to_string(FORMAT_VERSION) + ")");
            }
        } else if (key == "rounds") {
            // The number of rounds is bounded by MOST_ROUNDS, and read_round later bounds each
            // round number by it.
            ok = read_integer(m, x, key, 1, MOST_ROUNDS, n);
            h.rounds = static_cast<int32_t>(n);
        } else if (key == "tick_limit") {
            ok = read_integer(m, x, key, 1, INT32_TOP, n);
            h.tick_limit = static_cast<int32_t>(n);
        } else if (key == "seed") {
            ok = read_seed(m, x, h.seed);
        } else if (key == "call_limit_ms") {
            ok = read_integer(m, x, key, 0, INT32_TOP, n);
            h.call_limit_ms = static_cast<int32_t>(n);
        } else if (key == "shard") {
            // The shard is read after the loop, since its upper bound is shards, which may come
            // later in the object.
            shard = &x;
        } else if (key == "shards") {
            ok = read_integer(m, x, key, 1, INT32_TOP, n);
            h.shards = static_cast<int32_t>(n);
        } else if (key == "plugins") {
            ok = read_string_list(m, x, key, h.plugins);
        } else if (key == "level_labels") {
            ok = read_string_list(m, x, key, h.levels);
        } else if (key == "levels") {
            if (x.kind != JsonValue::Kind::Array) return map_fail(m, x, "\"levels\" should be a list");
            // The levels are kept for after the loop, so they are checked against a complete
            // header whatever the key order.
            levels = &x;
        } else {
            return map_fail(m, x, "unknown key " + quoted(key) + " in the results");
        }
        if (!ok) return false;
    }
    int64_t n = 0;
    // shard must lie from 1 to shards, so shards 4 allows shard 1 to 4.
    if (!read_integer(m, *shard, "shard", 1, h.shards, n)) return false;
    h.shard = static_cast<int32_t>(n);
    // Each level is mapped against the finished header. A plug-in and level pair seen before is
    // refused by a linear scan of the levels read so far.
    for (const JsonValue& item : levels->items) {
        LevelSummary s;
        if (!read_level(m, item, h, s)) return false;
        for (const LevelSummary& other : summaries) {
            if (other.plugin == s.plugin && other.level == s.level) {
                return map_fail(m, item, "the results of " + s.plugin + " on level " + s.level + " are given twice");
            }
        }
        summaries.push_back(std::move(s));
    }
    return true;
}

}  // namespace

size_t utf8_char_length(const std::string& text, size_t at) {
    const auto byte = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(text[k])); };
    const unsigned c = byte(at);
    if (c < 0x80) return 1;
    size_t length = 0;
    unsigned low = 0x80;  // the second byte's range, narrower after E0, ED, F0 and F4
    unsigned high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A character cut off by the end of the text counts as invalid.
    if (text.size() - at < length) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k) {
        if (byte(at + k) < 0x80 || byte(at + k) > 0xBF) return 0;
    }
    return length;
}

bool write_json(const std::string& path, const RunHeader& header, const std::vector<LevelSummary>& summaries,
                std::string& error) {
    // The text is built before the file is opened, so the file is created or truncated only once
    // there is text to write.
    const std::string text = results_json(header, summaries);
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        error = path + ": cannot write the results: " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
    // errno is saved before fclose can change it. A failed write reports this value, and a failed
    // close alone reports fclose's own.
    const int write_errno = errno;
    if (std::fclose(out) != 0 || !written) {
        error = path + ": cannot write the results: " + std::strerror(written ? errno : write_errno);
        return false;
    }
    return true;
}

bool read_json(const std::string& path, RunHeader& header, std::vector<LevelSummary>& summaries,
               std::string& error) {
    // Both outputs are reset first, so on every failure path the caller sees an empty header and
    // no summaries.
    header = RunHeader{};
    summaries.clear();
    // Binary mode hands the bytes to the parser unchanged. skip_space treats CR as space.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        error = path + ": cannot read the file: " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
    const bool failed = std::ferror(in) != 0;
    // Saved before fclose can change errno.
    const int read_errno = errno;
    std::fclose(in);
    if (failed) {
        error = path + ": cannot read the file: " + std::strerror(read_errno);
        return false;
    }
    // The whole text is parsed into a tree first, and the tree is mapped only if that parse
    // succeeds.
    Parser parser{text, 0, 1, 0, {}};
    JsonValue root;
    if (!parse_value(parser, root)) {
        error = path + ":" + parser.error;
        return false;
    }
    // Only whitespace may follow the single top-level value.
    skip_space(parser);
    if (!at_end(parser)) {
        error = path + ":" + std::to_string(parser.line) + ": more text after the end of the results";
        return false;
    }
    Mapper mapper{path, {}};
    if (!read_results(mapper, root, header, summaries)) {
        error = mapper.error;
        // read_results may have filled the header and some levels before failing, so they are
        // reset again.
        header = RunHeader{};
        summaries.clear();
        return false;
    }
    return true;
}
