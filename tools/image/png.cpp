/*
 * Encodes and decodes 8-bit RGB PNG files through zlib, and converts between the game's 640 x 480
 * Rgb565 frames and RGB images. write_png stores every row unfiltered in one compressed IDAT chunk
 * between IHDR and IEND. read_png walks the chunks and joins the data of every IDAT. It inflates
 * that into one buffer, a filter byte before each row, then undoes each row's filter in place
 * using the rows already decoded above it. pixels_from_rgb applied to rgb_from_frame's output
 * gives back the frame's pixels.
 */
#include "tools/image/png.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Every PNG file starts with these eight bytes; read_png refuses a file whose first eight differ.
const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Appends v most significant byte first, as PNG stores its numbers: 13 gives 00 00 00 0D.
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Reads four bytes as a big-endian number, the inverse of put_u32; the caller must make sure four
// bytes are there.
uint32_t get_u32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void put_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put_u32(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so its range starts after the
    // length has been written.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Returns whichever of left a, above b and upper-left c is nearest to a + b - c, preferring a,
// then b, on a tie: a=10, b=20, c=15 gives p=15 and distances 5, 5, 0, so c.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

bool write_png(const std::string& path, const RgbImage& image) {
    const size_t row_bytes = static_cast<size_t>(image.width) * 3;
    std::vector<uint8_t> raw;
    raw.reserve((row_bytes + 1) * image.height);
    // Each scanline is a filter-type byte followed by width * 3 bytes, so a 2 x 1 image becomes 7
    // raw bytes.
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), image.rgb.begin() + y * row_bytes, image.rgb.begin() + (y + 1) * row_bytes);
    }
    // compressBound gives the largest size the compressed data can take; compress2 at level 9
    // lowers packed_size to the real length, which the resize keeps.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
    packed.resize(packed_size);

    std::vector<uint8_t> out(SIGNATURE, SIGNATURE + 8);
    std::vector<uint8_t> header;
    put_u32(header, static_cast<uint32_t>(image.width));
    put_u32(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no interlace
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // The file is closed even when the write fell short, and a failing fclose also counts as
    // failure, because buffered bytes are only flushed there.
    return std::fclose(f) == 0 && written;
}

bool read_png(const std::string& path, RgbImage& image) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) bytes.insert(bytes.end(), block, block + n);
    std::fclose(f);
    if (bytes.size() < 8 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0) return false;

    std::vector<uint8_t> packed;
    bool have_header = false;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = get_u32(&bytes[at]);
        // Checked before the data is touched, so a length running past the end of the file rejects
        // the image; written as a subtraction because at + 12 <= size already holds.
        if (length > bytes.size() - at - 12) return false;
        const char* type = reinterpret_cast<const char*>(&bytes[at + 4]);
        const uint8_t* data = &bytes[at + 8];
        if (std::memcmp(type, "IHDR", 4) == 0) {
            // Only a 13-byte header with bit depth 8, colour type 2 (RGB) and no interlace is
            // accepted.
            if (length != 13 || data[8] != 8 || data[9] != 2 || data[12] != 0) return false;
            image.width = static_cast<int>(get_u32(data));
            image.height = static_cast<int>(get_u32(data + 4));
            // The 4096 bound keeps the inflate buffer below about 48 MiB; a later IHDR overwrites
            // an earlier one.
            have_header = image.width > 0 && image.height > 0 && image.width <= 4096 && image.height <= 4096;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // Image data may be split over several IDAT chunks; their bytes form one zlib stream,
            // so they are joined in file order.
            packed.insert(packed.end(), data, data + length);
        }
        at += 12 + length;
    }
    if (!have_header) return false;

    const size_t row_bytes = static_cast<size_t>(image.width) * 3;
    std::vector<uint8_t> raw((row_bytes + 1) * image.height);
    uLongf raw_size = static_cast<uLongf>(raw.size());
    // The inflated size must be exactly one filter byte plus row_bytes for each row; data of any
    // other size fails here.
    if (uncompress(raw.data(), &raw_size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        raw_size != raw.size()) {
        return false;
    }
    image.rgb.assign(row_bytes * image.height, 0);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t filter = raw[y * (row_bytes + 1)];
        const uint8_t* in = &raw[y * (row_bytes + 1) + 1];
        uint8_t* row = &image.rgb[y * row_bytes];
        // Decoding writes straight into image.rgb, so up points at the previous row, already
        // reconstructed; on the first row it is null and reads as zero.
        const uint8_t* up = y > 0 ? row - row_bytes : nullptr;
        for (size_t i = 0; i < row_bytes; ++i) {
            // a, b and c are the same channel one pixel to the left, above and above-left (3 bytes
            // back), and zero outside the image.
            const int a = i >= 3 ? row[i - 3] : 0;
            const int b = up != nullptr ? up[i] : 0;
            const int c = (up != nullptr && i >= 3) ? up[i - 3] : 0;
            int predicted = 0;
            switch (filter) {
                case 0: predicted = 0; break;
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                // The average of left and above, rounded down: a=5, b=8 predicts 6.
                case 3: predicted = (a + b) / 2; break;
                case 4: predicted = paeth(a, b, c); break;
                // An unknown filter type fails the whole read, and image may then hold partly
                // decoded rows.
                default: return false;
            }
            // The cast wraps the sum modulo 256: a stored 250 with a prediction of 10 gives 4.
            row[i] = static_cast<uint8_t>(in[i] + predicted);
        }
    }
    return true;
}

RgbImage rgb_from_frame(const uint8_t* frame) {
    RgbImage image{640, 480, std::vector<uint8_t>(640 * 480 * 3)};
    for (int i = 0; i < 640 * 480; ++i) {
        // Each pixel is two bytes, low byte first; red is the top 5 bits, green the middle 6 and
        // blue the low 5.
        const unsigned p = frame[2 * i] | (frame[2 * i + 1] << 8);
        const unsigned r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        // Widening copies the top bits into the freed low bits, so 31 becomes 255 and 16 becomes
        // 132 (128 | 4), and 132 >> 3 gives 16 back.
        image.rgb[3 * i] = static_cast<uint8_t>((r << 3) | (r >> 2));
        image.rgb[3 * i + 1] = static_cast<uint8_t>((g << 2) | (g >> 4));
        image.rgb[3 * i + 2] = static_cast<uint8_t>((b << 3) | (b >> 2));
    }
    return image;
}

std::vector<uint16_t> pixels_from_rgb(const RgbImage& image) {
    std::vector<uint16_t> pixels(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Keeps each channel's top 5, 6 and 5 bits, which reverses rgb_from_frame exactly;
        // image.rgb must hold width * height * 3 bytes.
        pixels[i] = static_cast<uint16_t>(((image.rgb[3 * i] >> 3) << 11) | ((image.rgb[3 * i + 1] >> 2) << 5) |
                                          (image.rgb[3 * i + 2] >> 3));
    }
    return pixels;
}
