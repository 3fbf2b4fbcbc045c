/*
 * Turns a RoundResult into a flat byte string and back, field by field in one fixed order that
 * encode_round and decode_round must both keep. Numbers and enums go in as their raw in-memory
 * bytes, and each text and the call_ns list is preceded by a uint64_t count. Reader walks the
 * bytes with a cursor and a sticky ok flag, so decode_round reads every field unchecked and tests
 * for failure once, near the end.
 */
#include "tools/lab/round_wire.h"

#include <cstring>
#include <type_traits>

namespace {

template <typename T>
void put(std::string& bytes, T value) {
    // Only trivially copyable types may pass, since their raw bytes are appended; the result keeps
    // the host's byte order and layout.
    static_assert(std::is_trivially_copyable_v<T>);
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void put_text(std::string& bytes, const std::string& text) {
    put(bytes, static_cast<uint64_t>(text.size()));
    bytes += text;
}

struct Reader {
    const std::string& bytes;
    size_t at = 0;
    bool ok = true;

    template <typename T>
    T take() {
        T value{};
        // Comparing the bytes left with the size, rather than at plus the size, cannot wrap
        // because at never passes bytes.size(). Once ok is false, every later take returns a zero
        // value.
        if (!ok || bytes.size() - at < sizeof value) {
            ok = false;
            return value;
        }
        std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
        return value;
    }

    std::string take_text() {
        const uint64_t size = take<uint64_t>();
        if (!ok || bytes.size() - at < size) {
            ok = false;
            return {};
        }
        std::string text = bytes.substr(at, size);
        at += size;
        return text;
    }
};

}  // namespace

void encode_round(const RoundResult& r, std::string& bytes) {
    bytes.clear();
    put(bytes, r.round);
    put(bytes, r.outcome);
    put(bytes, r.ticks);
    put(bytes, r.fault_tick);
    put(bytes, r.signal);
    put(bytes, r.exit_code);
    put_text(bytes, r.detail);
    put(bytes, r.hp_lost);
    put(bytes, r.bot_shots);
    put(bytes, r.hits_on_player);
    put(bytes, r.bot_ticks);
    put(bytes, r.blocked_bot_ticks);
    put(bytes, r.first_in_box_tick);
    put(bytes, r.fault);
    put_text(bytes, r.output);
    put(bytes, r.calls);
    put(bytes, r.odd_commands);
    put(bytes, r.worst_call_ns);
    put(bytes, static_cast<uint64_t>(r.call_ns.size()));
    bytes.append(reinterpret_cast<const char*>(r.call_ns.data()), r.call_ns.size() * sizeof(int32_t));
}

bool decode_round(const std::string& bytes, RoundResult& r) {
    Reader in{bytes};
    r.round = in.take<int32_t>();
    r.outcome = in.take<RoundOutcome>();
    r.ticks = in.take<int32_t>();
    r.fault_tick = in.take<int32_t>();
    r.signal = in.take<int32_t>();
    r.exit_code = in.take<int32_t>();
    r.detail = in.take_text();
    r.hp_lost = in.take<int32_t>();
    r.bot_shots = in.take<int32_t>();
    r.hits_on_player = in.take<int32_t>();
    r.bot_ticks = in.take<int64_t>();
    r.blocked_bot_ticks = in.take<int64_t>();
    r.first_in_box_tick = in.take<int32_t>();
    r.fault = in.take<PluginFault>();
    r.output = in.take_text();
    r.calls = in.take<int64_t>();
    r.odd_commands = in.take<int64_t>();
    r.worst_call_ns = in.take<int64_t>();
    const uint64_t samples = in.take<uint64_t>();
    // The samples must fill the rest of the bytes exactly: a short or longer tail, or any earlier
    // failed read, rejects the whole result.
    if (!in.ok || (bytes.size() - in.at) != samples * sizeof(int32_t)) return false;
    r.call_ns.resize(samples);
    if (samples > 0) std::memcpy(r.call_ns.data(), bytes.data() + in.at, samples * sizeof(int32_t));
    // The enum was copied from raw bytes, so its integer value is checked against the range from
    // Won to Failed.
    const auto outcome = static_cast<int32_t>(r.outcome);
    return outcome >= static_cast<int32_t>(RoundOutcome::Won) && outcome <= static_cast<int32_t>(RoundOutcome::Failed);
}
