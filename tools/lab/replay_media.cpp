/*
 * Renders a replay as pictures by running it through replay_run with on_tick as the per-tick hook.
 * Every options.every-th tick, the game composes its frame into a buffer of two bytes per pixel.
 * That frame is written as a PNG into frames_dir and as one frame of an animated GIF. A GIF's
 * palette of at most 256 colours must be fixed in its header, so a GIF costs two runs of the
 * replay: the first only collects the colours of the sampled frames into MediaPass, and the second
 * writes the frames. The font, when given, is installed in the global game_font for the runs and
 * cleared before every return.
 */
#include "tools/lab/replay_media.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "flow/compose_frame.h"
#include "render/font.h"
#include "render/frame.h"
#include "render/raster.h"
#include "render/text.h"
#include "shell/globals.h"
#include "tools/image/png.h"

namespace {

constexpr int32_t WIDTH = SCREEN_WIDTH;
constexpr int32_t HEIGHT = SCREEN_HEIGHT;
constexpr int32_t MAX_COLOURS = 256;

// Pixel i as a 16-bit Rgb565 value built from two bytes, low byte first.
uint16_t pixel_at(const uint8_t* frame, int32_t i) {
    return static_cast<uint16_t>(frame[2 * i] | frame[2 * i + 1] << 8);
}

// What the replay's frames need: the frame, and for the GIF either the
// colours seen (first pass) or the open file (second pass).
struct MediaPass {
    const ReplayMediaOptions* options = nullptr;
    std::unique_ptr<uint8_t[]> frame = std::make_unique<uint8_t[]>(FRAME_BYTES);
    bool collecting = false;
    // Indexed by every possible 16-bit colour. It holds -1 until the colour gets a slot, either in
    // note_colours or, for a colour past the palette's limit, from nearest_slot on its first use
    // in put_gif_frame.
    std::vector<int32_t> index_of = std::vector<int32_t>(65536, -1);  // Rgb565 -> palette slot
    std::vector<uint16_t> palette;
    GifFileType* gif = nullptr;
    std::vector<GifByteType> line = std::vector<GifByteType>(WIDTH);
    int64_t frames = 0;
    bool failed = false;
    std::string error;
};

// Keeps colours in the order they are first seen over the sampled frames. Once 256 are kept, new
// colours stay at -1 and are matched to a kept one later.
void note_colours(MediaPass& pass) {
    for (int32_t i = 0; i < WIDTH * HEIGHT; ++i) {
        const uint16_t p = pixel_at(pass.frame.get(), i);
        if (pass.index_of[p] >= 0) continue;
        if (static_cast<int32_t>(pass.palette.size()) < MAX_COLOURS) {
            pass.index_of[p] = static_cast<int32_t>(pass.palette.size());
            pass.palette.push_back(p);
        }
    }
}

// The palette slot nearest in colour, for a colour beyond the 256 kept.
int32_t nearest_slot(const MediaPass& pass, uint16_t p) {
    int32_t best = 0;
    int32_t best_distance = 1 << 30;
    for (size_t s = 0; s < pass.palette.size(); ++s) {
        const uint16_t q = pass.palette[s];
        const int32_t dr = (p >> 11) - (q >> 11);
        const int32_t dg = ((p >> 5) & 63) - ((q >> 5) & 63);
        const int32_t db = (p & 31) - (q & 31);
        // Red and blue have 5 bits against green's 6, so their differences count double before
        // squaring, hence the 4. A red difference of 2 (2*2*4 = 16) weighs as much as a green
        // difference of 4 (16).
        const int32_t d = dr * dr * 4 + dg * dg + db * db * 4;
        // Strictly less, so a tie keeps the lower slot.
        if (d < best_distance) {
            best_distance = d;
            best = static_cast<int32_t>(s);
        }
    }
    return best;
}

void put_gif_frame(MediaPass& pass) {
    // 100ths of a second per frame at 20 ticks a second.
    const int delay = pass.options->every * 5;
    // Each frame covers the whole screen at 0,0, with no transparency and no local colour map. It
    // is drawn over the previous frame using the global palette that open_gif wrote.
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(pass.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR ||
        EGifPutImageDesc(pass.gif, 0, 0, WIDTH, HEIGHT, false, nullptr) == GIF_ERROR) {
        pass.failed = true;
        return;
    }
    for (int32_t y = 0; y < HEIGHT; ++y) {
        for (int32_t x = 0; x < WIDTH; ++x) {
            const uint16_t p = pixel_at(pass.frame.get(), y * WIDTH + x);
            int32_t slot = pass.index_of[p];
            // Only colours past the 256th lack a slot here, since the first run saw the same
            // frames. Each such colour is searched for once, and its result is stored in index_of.
            if (slot < 0) slot = pass.index_of[p] = nearest_slot(pass, p);
            pass.line[static_cast<size_t>(x)] = static_cast<GifByteType>(slot);
        }
        if (EGifPutLine(pass.gif, pass.line.data(), WIDTH) == GIF_ERROR) {
            pass.failed = true;
            return;
        }
    }
}

void on_tick(void* context, int64_t tick) {
    auto& pass = *static_cast<MediaPass*>(context);
    // A failed pass writes nothing more. With every = 2, ticks 0, 2, 4 and so on are drawn.
    if (pass.failed || tick % pass.options->every != 0) return;
    ComposeFrame(pass.frame.get(), 0);
    if (pass.collecting) {
        note_colours(pass);
        return;
    }
    if (pass.gif != nullptr) put_gif_frame(pass);
    if (!pass.options->frames_dir.empty()) {
        char name[32];
        // Named by tick and zero-padded to six digits so the files sort in tick order: tick 40
        // gives /frame000040.png under frames_dir.
        std::snprintf(name, sizeof name, "/frame%06lld.png", static_cast<long long>(tick));
        if (!write_png(pass.options->frames_dir + name, rgb_from_frame(pass.frame.get()))) {
            pass.failed = true;
            pass.error = pass.options->frames_dir + name + ": cannot write the file";
        }
    }
    // Counted only in the writing run, since the collecting run returned above.
    pass.frames += 1;
}

bool open_gif(MediaPass& pass) {
    // Opened here rather than by giflib, which would make the file readable
    // by its owner alone: a GIF is made to be shown around.
    const int fd = open(pass.options->gif_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // On failure up to here, pass.gif stays null. Once EGifOpenFileHandle succeeds, any later
    // failure returns with the handle still open, and the caller closes it.
    int error = 0;
    pass.gif = EGifOpenFileHandle(fd, &error);
    if (pass.gif == nullptr) {
        close(fd);
        return false;
    }
    // GIF89 is needed for the graphics control and application extensions written later.
    EGifSetGifVersion(pass.gif, true);
    // A GIF colour table holds a power of two entries, at least 2. This picks the smallest that
    // fits the palette: 3 colours give bits 2 and a table of 4, and 200 colours give bits 8 and a
    // table of 256.
    int bits = 1;
    while ((1 << bits) < static_cast<int>(pass.palette.size())) ++bits;
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    if (map == nullptr) return false;
    for (size_t s = 0; s < pass.palette.size(); ++s) {
        const uint16_t p = pass.palette[s];
        // Each channel is widened to 8 bits by repeating its top bits below it, so 0 stays 0 and
        // the top value reaches 255: red 31 gives 248|7 = 255, and green 63 gives 252|3 = 255.
        const unsigned r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        map->Colors[s] = GifColorType{static_cast<GifByteType>((r << 3) | (r >> 2)),
                                      static_cast<GifByteType>((g << 2) | (g >> 4)),
                                      static_cast<GifByteType>((b << 3) | (b >> 2))};
    }
    const bool ok = EGifPutScreenDesc(pass.gif, WIDTH, HEIGHT, 8, 0, map) != GIF_ERROR;
    GifFreeMapObject(map);
    if (!ok) return false;
    // Play the animation over and over.
    GifByteType loop_name[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    GifByteType loop_count[] = {1, 0, 0};
    return EGifPutExtensionLeader(pass.gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
           EGifPutExtensionBlock(pass.gif, sizeof loop_name, loop_name) != GIF_ERROR &&
           EGifPutExtensionBlock(pass.gif, sizeof loop_count, loop_count) != GIF_ERROR &&
           EGifPutExtensionTrailer(pass.gif) != GIF_ERROR;
}

}  // namespace

ReplayOutcome replay_with_media(const std::vector<uint8_t>& bytes, const ReplayMediaOptions& options,
                                std::string& error) {
    // The font record reads its file from the current folder; the lab's
    // data folder may be elsewhere, so the glyphs are read here.
    std::unique_ptr<BitmapFont> font;
    // The font is installed only when all FONT_FILE_BYTES were read and the BitmapFont has a glyph
    // buffer. An empty or unopenable path skips it.
    if (std::FILE* in = options.font_path.empty() ? nullptr : std::fopen(options.font_path.c_str(), "rb")) {
        std::vector<uint8_t> glyphs(FONT_FILE_BYTES);
        const size_t got = std::fread(glyphs.data(), 1, glyphs.size(), in);
        std::fclose(in);
        font = std::make_unique<BitmapFont>(options.font_path.c_str());
        if (font->glyphs != nullptr && got == glyphs.size()) {
            std::memcpy(font->glyphs, glyphs.data(), glyphs.size());
            font->error_flag = 0;
            // game_font points into the local font, which is destroyed on return, so every return
            // below clears it first.
            game_font = font.get();
        }
    }
    MediaPass pass;
    pass.options = &options;
    ReplayOutcome outcome;
    if (!options.gif_path.empty()) {
        // The palette comes from a first run: the replay runs the same way
        // every time.
        pass.collecting = true;
        // In this run, on_tick only notes colours and writes nothing.
        outcome = replay_run(bytes.data(), bytes.size(), on_tick, &pass);
        pass.collecting = false;
        // An unreadable replay would fail the same way again, so its outcome is returned at once.
        if (outcome.verdict == ReplayVerdict::Unreadable) {
            game_font = nullptr;
            return outcome;
        }
        // A replay that drew no frame still needs one colour for the GIF's colour table.
        if (pass.palette.empty()) pass.palette.push_back(0);
        if (!open_gif(pass)) {
            error = options.gif_path + ": cannot write the GIF";
            if (pass.gif != nullptr) EGifCloseFile(pass.gif, nullptr);
            game_font = nullptr;
            // Returning here also skips the second run, so no PNGs are written either.
            return outcome;
        }
    }
    // This is the second run, or the only one when no GIF is wanted, and its outcome is the one
    // returned.
    outcome = replay_run(bytes.data(), bytes.size(), on_tick, &pass);
    if (pass.gif != nullptr) {
        int close_error = 0;
        // Closing flushes the file, so a write error can first show up here.
        if (EGifCloseFile(pass.gif, &close_error) == GIF_ERROR) pass.failed = true;
        if (pass.failed && pass.error.empty()) pass.error = options.gif_path + ": cannot write the GIF";
    }
    game_font = nullptr;
    // error is set only on failure. A PNG error keeps its own text, while a GIF failure gets the
    // generic one.
    if (pass.failed) error = pass.error;
    return outcome;
}
