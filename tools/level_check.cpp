/*
 * Runs the game's level loader on a file or an in-memory image and turns what it reports into
 * line-numbered messages for a level author. The loader fills a LevelTables and a LevelReport that
 * LevelCheck owns. number_errors turns the report's number remarks into text, and only when the
 * load returns 0 does level_warnings run the actor, portal and text checks over the loaded tables.
 * Each warning points at the file line the report recorded for the thing it names.
 */
#include "tools/level_check.h"

#include <algorithm>
#include <cstring>

#include "sim/collision.h"
#include "sim/geometry.h"
#include "tools/text_codec.h"

namespace {

std::string actor_name(const LevelTables& level, int32_t slot) {
    return slot == level.player_index ? "the player (actor " + std::to_string(slot) + ")"
                                      : "actor " + std::to_string(slot);
}

std::string at(const Actor& a) {
    return "at (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ") with size " +
           std::to_string(a.size);
}

void actor_warnings(const LevelTables& level, const LevelReport& report,
                    std::vector<LevelFinding>& out) {
    // Every actor as the level-start reset leaves it: diag follows size.
    Actor actors[ACTOR_TABLE_SIZE];
    std::copy(std::begin(level.actors), std::end(level.actors), actors);
    // The reset is applied to a copy, up to and including last_actor, so the tables that are
    // checked and returned stay as the loader left them.
    for (int32_t j = 0; j <= level.last_actor; ++j) set_actor_size(actors[j], static_cast<int32_t>(actors[j].size));

    for (int32_t j = 0; j <= level.last_actor; ++j) {
        const Actor& a = actors[j];
        const int32_t line = report.actor_lines[j];
        const std::string name = actor_name(level, j);
        if (a.size < DESTROYED_BELOW_SIZE) {
            out.push_back({line, name + " has size " + std::to_string(a.size) +
                                     ": below 7, the first tick removes it"});
        }
        if (!body_inside_arena(a.x, a.y, a.size)) {
            out.push_back({line, name + " " + at(a) +
                                     " is not inside the arena: the game moves an actor only to "
                                     "size < x < 639 - size and size < y < 479 - size"});
        }
        const Body body = body_at(a.x, a.y, a.size, a.diag);
        for (int32_t w = 0; w <= level.last_wall; ++w) {
            // An actor is reported against a wall when either the body test or the
            // centre-in-rectangle test finds contact, at most once per wall.
            if (body_meets_wall(body, level.walls[w]) || point_in_rect(level.walls[w], a.x, a.y)) {
                out.push_back({line, name + " " + at(a) + " overlaps wall " + std::to_string(w) +
                                         " (line " + std::to_string(report.wall_lines[w]) +
                                         "): the wall blocks its moves"});
            }
        }
        // Each pair is compared once, with d below j, so an overlap is reported on the later
        // actor's line.
        for (int32_t d = 0; d < j; ++d) {
            const Actor& b = actors[d];
            if (squares_overlap(a.x, a.y, a.size, b.x, b.y, b.size)) {
                out.push_back({line, name + " " + at(a) + " overlaps " + actor_name(level, d) +
                                         " (line " + std::to_string(report.actor_lines[d]) +
                                         "): neither can move while they overlap"});
            }
        }
    }
}

// The player's centre must lie inside the portal, at a place a move can
// reach; with the player's starting size.
void portal_warning(const LevelTables& level, const LevelReport& report,
                    std::vector<LevelFinding>& out) {
    const int64_t s = level.actors[level.player_index].size;
    const Rect& p = level.portal;
    // The arena keeps the centre strictly between size and 639 - size, so integer centres run from
    // s + 1 to 638 - s; these are intersected with the portal. For s = 10 and a portal spanning x
    // 0 to 5, x_low is 11 and x_high is 5, so no centre fits. int64_t keeps s + 1 from
    // overflowing.
    const int64_t x_low = std::max<int64_t>(p.left, s + 1);
    const int64_t x_high = std::min<int64_t>(p.right, 638 - s);
    const int64_t y_low = std::max<int64_t>(p.top, s + 1);
    const int64_t y_high = std::min<int64_t>(p.bottom, 478 - s);
    if (x_low > x_high || y_low > y_high) {
        out.push_back({report.portal_line,
                       "the player's centre can never stand inside the portal: the level cannot "
                       "be completed"});
    }
}

void text_warnings(const LevelTables& level, const LevelReport& report,
                   std::vector<LevelFinding>& out) {
    const char* line = level.level_text;
    for (int32_t i = 0; i < report.text_line_count; ++i) {
        // Lines are cut at each LF in level_text; a last line without one is not measured, and the
        // length is counted in bytes.
        const char* end = std::strchr(line, '\n');
        if (end == nullptr) break;
        const size_t length = static_cast<size_t>(end - line);
        if (length > LEVEL_PAGE_COLUMNS) {
            out.push_back({report.text_lines[i],
                           "the text line has " + std::to_string(length) +
                               " characters; the level page shows " +
                               std::to_string(LEVEL_PAGE_COLUMNS)});
        }
        line = end + 1;
    }
    // The finding points at the first line the page cannot show, the one at index
    // LEVEL_PAGE_LINES.
    if (static_cast<size_t>(report.text_line_count) > LEVEL_PAGE_LINES) {
        out.push_back({report.text_lines[LEVEL_PAGE_LINES],
                       "the text block has " + std::to_string(report.text_line_count) +
                           " lines; the level page shows " + std::to_string(LEVEL_PAGE_LINES)});
    }
}

std::string number_error(const NumberRemark& remark) {
    // The found text is converted from Windows-1251 because LevelFinding messages are UTF-8.
    const std::string found = utf8_from_cp1251(remark.found);
    const std::string what = remark.what;
    const std::string reads = "; the game reads " + std::to_string(remark.read_as);
    switch (remark.fault) {
        case NUMBER_TRAILING:
            return what + ": \"" + found + "\" has more than a number on its line" + reads;
        case NUMBER_OUT_OF_RANGE:
            return what + ": " + found + " lies outside the 32-bit range" + reads;
        // Every other fault, an empty line included, is reported as a missing number.
        default:
            return "expected a number (" + what + "), found " +
                   (found.empty() ? std::string("an empty line") : "\"" + found + "\"") + reads;
    }
}

}  // namespace

std::vector<LevelFinding> number_errors(const LevelReport& report) {
    std::vector<LevelFinding> out;
    // The report keeps at most LEVEL_REPORT_REMARKS remarks but counts them all; the rest are
    // summed up on the last kept remark's line. With 12 counted and room for 10, ten findings are
    // made, then "and 2 more" on the tenth one's line.
    const int32_t kept = std::min(report.number_remark_count, LEVEL_REPORT_REMARKS);
    for (int32_t i = 0; i < kept; ++i) {
        out.push_back({report.number_remarks[i].line, number_error(report.number_remarks[i])});
    }
    if (report.number_remark_count > kept) {
        out.push_back({report.number_remarks[kept - 1].line,
                       "and " + std::to_string(report.number_remark_count - kept) +
                           " more number lines that are not plain numbers after this one"});
    }
    return out;
}

std::vector<LevelFinding> level_warnings(const LevelTables& level, const LevelReport& report) {
    std::vector<LevelFinding> out;
    actor_warnings(level, report, out);
    portal_warning(level, report, out);
    text_warnings(level, report, out);
    return out;
}

LevelCheck check_level_file(const char* path) {
    LevelCheck check;
    LevelTables& t = *check.tables;
    check.result = load_level_file(path, t.actors, t.player_index, t.last_actor, t.last_wall,
                                   t.walls, t.portal, t.level_text, check.report.get());
    check.number_errors = number_errors(*check.report);
    // Warnings need fully loaded tables, so they run only when the load returns 0; number errors
    // are listed either way.
    if (check.result == 0) check.warnings = level_warnings(t, *check.report);
    return check;
}

LevelCheck check_level_image(const std::string& packed) {
    LevelCheck check;
    LevelTables& t = *check.tables;
    // The image size is narrowed to uint32_t for the loader.
    check.result = load_level_image(reinterpret_cast<const uint8_t*>(packed.data()),
                                    static_cast<uint32_t>(packed.size()), t.actors, t.player_index, t.last_actor,
                                    t.last_wall, t.walls, t.portal, t.level_text, check.report.get());
    check.number_errors = number_errors(*check.report);
    if (check.result == 0) check.warnings = level_warnings(t, *check.report);
    return check;
}
