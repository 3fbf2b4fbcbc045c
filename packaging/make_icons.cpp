// Draws the game's icon at the sizes a desktop asks for, with the game's own
// play-screen drawing: the player's cyan octagon and its red heading line and
// a grey bot firing its white shot at it, cut out of a real
// frame around the player and scaled up by whole steps as the game scales its
// picture. The tile gets round corners and a rim in the colour of the arena's
// boundary, so that it stands out on light and dark panels alike.
//
//   make_icons OUTPUT_FOLDER
// writes OUTPUT_FOLDER/hicolor/NxN/apps/arena.png for every size N;
//   make_icons --ico FILE
// writes every size into one Windows icon file, for the Windows program.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "render/frame.h"
#include "render/raster.h"
#include "sim/geometry.h"
#include "sim/world.h"

namespace {

// The arena's boundary colour on the play screen, for the tile's rim.
constexpr uint16_t RIM_COLOUR = 0x938A;

// A scene in pixels of the game's frame, relative to the player at the
// screen centre, drawn at `base` pixels square and scaled to `size`. The cut
// is moved by (crop_dx, crop_dy) so that the player sits left of and below
// the middle, leaving room for the bot.
struct IconScene {
    int size;
    int base;
    int player_size;
    int bot_dx, bot_dy, bot_size;  // no bot when bot_size is 0
    int crop_dx, crop_dy;
};

// The smallest icon keeps to the player and its heading line, larger ones
// show a bot firing at it; the largest are the 64-pixel scene scaled up.
constexpr IconScene SCENES[] = {
    {16, 16, 4, 0, 0, 0, 0, 2},
    {24, 24, 6, 8, -7, 3, 2, 3},
    {32, 32, 7, 10, -9, 4, 3, 4},
    {48, 48, 10, 15, -14, 6, 4, 6},
    {64, 64, 13, 20, -18, 8, 5, 8},
    {128, 64, 13, 20, -18, 8, 5, 8},
    {256, 64, 13, 20, -18, 8, 5, 8},
};

constexpr int PLAYER_X = SCREEN_WIDTH / 2;
constexpr int PLAYER_Y = SCREEN_HEIGHT / 2;

void place_actor(Actor& a, int x, int y, int heading, int size) {
    a = Actor{};
    a.x = x;
    a.y = y;
    a.heading = heading;
    set_actor_size(a, size);
}

// The play screen of the scene, as the game draws it.
std::vector<uint8_t> draw_scene(const IconScene& s) {
    world = WorldState{};
    world.GameState = PLAYING;
    world.player_index = 0;
    world.last_actor = 0;
    world.last_wall = -1;

    Actor& player = world.actors[0];
    place_actor(player, PLAYER_X, PLAYER_Y, 0, s.player_size);
    player.view_dy = -PLAYER_Y;  // the heading line runs off the top

    if (s.bot_size > 0) {
        world.last_actor = 1;
        Actor& bot = world.actors[1];
        const int bx = PLAYER_X + s.bot_dx;
        const int by = PLAYER_Y + s.bot_dy;
        place_actor(bot, bx, by, heading_towards(bx, by, PLAYER_X, PLAYER_Y), s.bot_size);
        // The bot looks and fires straight at the player: its shot ends on
        // the player's outline and covers its heading line, which ends there
        // too.
        const double dx = -s.bot_dx;
        const double dy = -s.bot_dy;
        const double reach = 1.0 - s.player_size / std::sqrt(dx * dx + dy * dy);
        bot.view_dx = trunc_to_i32(dx * reach);
        bot.view_dy = trunc_to_i32(dy * reach);
        bot.shot_visible = 1;
        bot.shot_x = bx + bot.view_dx;
        bot.shot_y = by + bot.view_dy;
    }

    std::vector<uint8_t> frame(FRAME_BYTES, 0);
    DrawPlayScreen(frame.data(), FRAME_PITCH);
    return frame;
}

uint8_t widen5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t widen6(unsigned v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

struct Rgba {
    uint8_t r, g, b, a;
};

Rgba from565(uint16_t p) { return {widen5(p >> 11), widen6((p >> 5) & 0x3F), widen5(p & 0x1F), 255}; }

// Signed distance from (x, y) to the outline of a square of side n with
// corners rounded by radius r: negative inside.
double rounded_square_distance(double x, double y, double n, double r) {
    const double half = n / 2;
    const double qx = std::fabs(x - half) - (half - r);
    const double qy = std::fabs(y - half) - (half - r);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

// The icon: the frame cut around the player, scaled by whole steps with
// nearest pixels, inside a round-cornered tile with a rim. The tile's edge
// is smoothed by sampling each pixel 4 x 4 times.
std::vector<Rgba> make_icon(const IconScene& s, const std::vector<uint8_t>& frame) {
    const int n = s.size;
    const int step = s.size / s.base;
    const int left = PLAYER_X - s.base / 2 + s.crop_dx;
    const int top = PLAYER_Y - s.base / 2 - s.crop_dy;
    const double radius = n / 8.0;
    const double rim = std::max(1.0, n / 32.0);
    const Rgba rim_colour = from565(RIM_COLOUR);

    std::vector<Rgba> icon(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const int fx = left + x / step;
            const int fy = top + y / step;
            uint16_t pixel = 0;
            std::memcpy(&pixel, &frame[static_cast<size_t>(fy) * FRAME_PITCH + 2 * fx], 2);
            const Rgba inner = from565(pixel);
            int in_tile = 0;
            int on_rim = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const double d = rounded_square_distance(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4, n, radius);
                    if (d < 0) ++in_tile;
                    if (d < 0 && d > -rim) ++on_rim;
                }
            }
            const auto mix = [&](uint8_t a, uint8_t b) {
                return static_cast<uint8_t>((a * (in_tile - on_rim) + b * on_rim) / std::max(in_tile, 1));
            };
            icon[static_cast<size_t>(y) * n + x] = {mix(inner.r, rim_colour.r), mix(inner.g, rim_colour.g),
                                                    mix(inner.b, rim_colour.b),
                                                    static_cast<uint8_t>(in_tile * 255 / 16)};
        }
    }
    return icon;
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void put_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put_u32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, static_cast<uint32_t>(crc32(0, &out[start], static_cast<uInt>(out.size() - start))));
}

// An 8-bit RGBA, non-interlaced PNG, every row unfiltered; empty when zlib
// fails.
std::vector<uint8_t> png_bytes(const std::vector<Rgba>& pixels, int n) {
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(n) * (4 * n + 1));
    for (int y = 0; y < n; ++y) {
        raw.push_back(0);
        for (int x = 0; x < n; ++x) {
            const Rgba& p = pixels[static_cast<size_t>(y) * n + x];
            raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
        }
    }
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return {};
    packed.resize(packed_size);

    std::vector<uint8_t> header;
    put_u32(header, static_cast<uint32_t>(n));
    put_u32(header, static_cast<uint32_t>(n));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put_chunk(file, "IHDR", header);
    put_chunk(file, "IDAT", packed);
    put_chunk(file, "IEND", {});
    return file;
}

void put_le16(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
}

void put_le32(std::vector<uint8_t>& out, uint32_t v) {
    put_le16(out, v & 0xFFFF);
    put_le16(out, v >> 16);
}

// An icon image as a 32-bit bitmap: the header (its height counts the
// colour rows and the mask's), the colour rows bottom up in BGRA order with
// straight alpha, then the 1-bit mask, set where the icon is wholly clear,
// for whatever draws with the mask alone. Mask rows are padded to 4 bytes.
std::vector<uint8_t> icon_bitmap(const std::vector<Rgba>& pixels, int n) {
    const size_t mask_stride = (static_cast<size_t>(n) + 31) / 32 * 4;
    const size_t colour_bytes = static_cast<size_t>(n) * n * 4;
    std::vector<uint8_t> out;
    put_le32(out, 40);  // BITMAPINFOHEADER
    put_le32(out, static_cast<uint32_t>(n));
    put_le32(out, static_cast<uint32_t>(2 * n));
    put_le16(out, 1);   // planes
    put_le16(out, 32);  // bits per pixel
    put_le32(out, 0);   // BI_RGB
    put_le32(out, static_cast<uint32_t>(colour_bytes + mask_stride * n));
    for (int i = 0; i < 4; ++i) put_le32(out, 0);  // resolution, palette
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            const Rgba& p = pixels[static_cast<size_t>(y) * n + x];
            out.insert(out.end(), {p.b, p.g, p.r, p.a});
        }
    }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<uint8_t> row(mask_stride, 0);
        for (int x = 0; x < n; ++x) {
            if (pixels[static_cast<size_t>(y) * n + x].a == 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

struct IconImage {
    int size;
    std::vector<uint8_t> bytes;
};

// A Windows icon file: the directory of every image, then the images in its
// order. A directory entry writes 256 pixels as 0.
std::vector<uint8_t> ico_bytes(const std::vector<IconImage>& images) {
    std::vector<uint8_t> out;
    put_le16(out, 0);  // reserved
    put_le16(out, 1);  // an icon, not a cursor
    put_le16(out, static_cast<uint32_t>(images.size()));
    size_t offset = 6 + 16 * images.size();
    for (const IconImage& image : images) {
        const uint8_t side = static_cast<uint8_t>(image.size == 256 ? 0 : image.size);
        out.insert(out.end(), {side, side, 0, 0});  // no palette
        put_le16(out, 1);                           // planes
        put_le16(out, 32);                          // bits per pixel
        put_le32(out, static_cast<uint32_t>(image.bytes.size()));
        put_le32(out, static_cast<uint32_t>(offset));
        offset += image.bytes.size();
    }
    for (const IconImage& image : images) out.insert(out.end(), image.bytes.begin(), image.bytes.end());
    return out;
}

// The whole file or none of it: a failed write leaves no part behind for a
// build to take as done.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return false;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    ok = std::fclose(out) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

// Every size in one icon file. Windows Vista and later read an image stored
// as a PNG, which keeps the largest small; the smaller ones are bitmaps,
// which everything that reads icons reads.
bool write_ico(const std::string& path) {
    std::vector<IconImage> images;
    for (const IconScene& scene : SCENES) {
        const std::vector<Rgba> icon = make_icon(scene, draw_scene(scene));
        std::vector<uint8_t> bytes = scene.size >= 256 ? png_bytes(icon, scene.size) : icon_bitmap(icon, scene.size);
        if (bytes.empty()) return false;
        images.push_back({scene.size, std::move(bytes)});
    }
    return write_file(path, ico_bytes(images));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--ico") == 0) {
        if (!write_ico(argv[2])) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make_icons OUTPUT_FOLDER\n       make_icons --ico FILE\n");
        return 2;
    }
    for (const IconScene& scene : SCENES) {
        const std::string size = std::to_string(scene.size);
        const std::filesystem::path folder =
            std::filesystem::path(argv[1]) / "hicolor" / (size + "x" + size) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string path = (folder / "arena.png").string();
        if (error || !write_file(path, png_bytes(make_icon(scene, draw_scene(scene)), scene.size))) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
