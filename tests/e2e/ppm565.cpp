// Reads a screenshot (binary PPM, 8 bits a channel) the way the tests need
// it: the X server widens 5-6-5 pixels to 8-8-8, so every channel is shifted
// back down before it is compared.
//   ppm565 pixel FILE X Y                  prints the pixel as 0xRRGG (5-6-5)
//   ppm565 probe FILE LEFT TOP SCALE      checks the probe's picture, drawn
//                                          at LEFT,TOP scaled by SCALE, with
//                                          black everywhere else
//   ppm565 button FILE L T R B FACE        checks a menu button drawn 1:1 on
//                                          (L,T)-(R,B): light top and left
//                                          edges, dark bottom and right ones,
//                                          inside the face colour (0xRRGG)
//                                          with the white caption on it
//   ppm565 same FILE OTHER L T R B         checks that two pictures (of the
//                                          same size) hold the same 5-6-5
//                                          pixels on (L,T)-(R,B)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "probe_pattern.h"

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    uint16_t pixel565(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
    }
};

// The next number of the header, past blanks and # comments.
bool header_number(FILE* file, int* value) {
    int c = std::fgetc(file);
    for (;;) {
        while (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = std::fgetc(file);
        if (c != '#') break;
        while (c != '\n' && c != EOF) c = std::fgetc(file);
    }
    if (c < '0' || c > '9') return false;
    long number = 0;
    while (c >= '0' && c <= '9' && number <= 1000000) {
        number = number * 10 + (c - '0');
        c = std::fgetc(file);
    }
    *value = static_cast<int>(number);
    // One blank ends the number; after the last one the pixels begin.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool read_ppm(const char* path, Image* image) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    int max_value = 0;
    const bool header_ok = std::fgetc(file) == 'P' && std::fgetc(file) == '6' &&
                           header_number(file, &image->width) && header_number(file, &image->height) &&
                           header_number(file, &max_value) && max_value == 255 && image->width > 0 &&
                           image->height > 0 && image->width <= 16384 && image->height <= 16384;
    if (header_ok) image->rgb.resize(static_cast<size_t>(image->width) * image->height * 3);
    const bool ok = header_ok && std::fread(image->rgb.data(), 1, image->rgb.size(), file) == image->rgb.size();
    std::fclose(file);
    return ok;
}

int check_same(const Image& image, const Image& other, int left, int top, int right, int bottom) {
    if (left < 0 || top < 0 || right >= image.width || bottom >= image.height || left > right || top > bottom) {
        std::fprintf(stderr, "the area lies outside the picture\n");
        return 2;
    }
    long differing = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (image.pixel565(x, y) == other.pixel565(x, y)) continue;
            if (differing++ == 0) {
                std::fprintf(stderr, "first difference at (%d, %d): 0x%04X, not 0x%04X\n", x, y, image.pixel565(x, y),
                             other.pixel565(x, y));
            }
        }
    }
    if (differing > 0) std::fprintf(stderr, "%ld pixels differ\n", differing);
    return differing == 0 ? 0 : 1;
}

int check_probe(const Image& image, int left, int top, int scale) {
    long mismatches = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int fx = x - left;
            const int fy = y - top;
            const bool inside = fx >= 0 && fy >= 0 && fx < 640 * scale && fy < 480 * scale;
            const uint16_t want = inside ? ProbePatternPixel(fx / scale, fy / scale) : 0;
            const uint16_t got = image.pixel565(x, y);
            if (got == want) continue;
            if (++mismatches <= 5) {
                std::printf("screen (%d, %d): 0x%04X, expected 0x%04X\n", x, y, got, want);
            }
        }
    }
    std::printf("%ld of %d pixels differ\n", mismatches, image.width * image.height);
    return mismatches == 0 ? 0 : 1;
}

// A button's look: edges light (0xE71C) at the top and left, dark (0x43B3)
// at the bottom and right (the bottom edge is drawn last and the top edge
// over the right one), and inside only the face or the caption's white,
// mostly the face.
int check_button(const Image& image, int left, int top, int right, int bottom, uint16_t face) {
    constexpr uint16_t LIGHT = 0xE71C;
    constexpr uint16_t DARK = 0x43B3;
    constexpr uint16_t CAPTION = 0xFFFF;
    if (left < 0 || top < 0 || right >= image.width || bottom >= image.height || right - left < 2 ||
        bottom - top < 2) {
        return 2;
    }
    long wrong = 0;
    const auto expect = [&](int x, int y, uint16_t want) {
        const uint16_t got = image.pixel565(x, y);
        if (got == want) return;
        if (++wrong <= 5) std::printf("edge (%d, %d): 0x%04X, expected 0x%04X\n", x, y, got, want);
    };
    for (int x = left; x <= right; ++x) {
        expect(x, top, LIGHT);
        expect(x, bottom, DARK);
    }
    for (int y = top + 1; y < bottom; ++y) {
        expect(left, y, LIGHT);
        expect(right, y, DARK);
    }
    long face_pixels = 0;
    long caption_pixels = 0;
    long inside = 0;
    for (int y = top + 1; y < bottom; ++y) {
        for (int x = left + 1; x < right; ++x) {
            const uint16_t got = image.pixel565(x, y);
            ++inside;
            if (got == face) {
                ++face_pixels;
            } else if (got == CAPTION) {
                ++caption_pixels;
            } else if (++wrong <= 5) {
                std::printf("inside (%d, %d): 0x%04X, neither face 0x%04X nor caption\n", x, y, got, face);
            }
        }
    }
    std::printf("button (%d, %d)-(%d, %d): %ld wrong, %ld face, %ld caption of %ld inside\n", left, top, right,
                bottom, wrong, face_pixels, caption_pixels, inside);
    return wrong == 0 && face_pixels * 2 > inside && caption_pixels > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Image image;
    if (argc >= 3 && !read_ppm(argv[2], &image)) {
        std::fprintf(stderr, "ppm565: cannot read %s as a binary PPM\n", argv[2]);
        return 2;
    }
    if (argc == 5 && std::strcmp(argv[1], "pixel") == 0) {
        const int x = std::atoi(argv[3]);
        const int y = std::atoi(argv[4]);
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 2;
        std::printf("0x%04X\n", image.pixel565(x, y));
        return 0;
    }
    if (argc == 6 && std::strcmp(argv[1], "probe") == 0) {
        const int scale = std::atoi(argv[5]);
        if (scale < 1) return 2;
        return check_probe(image, std::atoi(argv[3]), std::atoi(argv[4]), scale);
    }
    if (argc == 8 && std::strcmp(argv[1], "same") == 0) {
        Image other;
        if (!read_ppm(argv[3], &other) || other.width != image.width || other.height != image.height) {
            std::fprintf(stderr, "%s is no picture of the same size\n", argv[3]);
            return 2;
        }
        return check_same(image, other, std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                          std::atoi(argv[7]));
    }
    if (argc == 8 && std::strcmp(argv[1], "button") == 0) {
        return check_button(image, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                            static_cast<uint16_t>(std::strtoul(argv[7], nullptr, 16)));
    }
    std::fprintf(stderr,
                 "usage: ppm565 pixel FILE X Y | ppm565 probe FILE LEFT TOP SCALE |\n"
                 "       ppm565 button FILE LEFT TOP RIGHT BOTTOM FACE |\n"
                 "       ppm565 same FILE OTHER LEFT TOP RIGHT BOTTOM\n");
    return 2;
}
