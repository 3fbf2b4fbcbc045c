// Reading and writing 8-bit RGB PNG images, for golden frames a person can
// look at. Reads any filter the format allows, so a golden re-saved by an
// image tool still reads; writes plain, non-interlaced images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3, row by row
};

bool write_png(const std::string& path, const RgbImage& image);
// False when the file is missing or not an 8-bit RGB, non-interlaced PNG.
bool read_png(const std::string& path, RgbImage& image);

// A 640 x 480 Rgb565 frame as RGB (each channel widened by repeating its top
// bits, so it narrows back exactly), and back.
RgbImage rgb_from_frame(const uint8_t* frame);
std::vector<uint16_t> pixels_from_rgb(const RgbImage& image);
