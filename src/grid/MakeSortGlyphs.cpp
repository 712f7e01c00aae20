// Writes the grid's four sort glyphs as 16-colour bitmaps (BMP, 4 bits per
// pixel, the 16 standard colours), 9 × 7 pixels each: a triangle outline in
// light grey (silver) and dark grey on an olive background that the grid
// draws transparent. SORTDOWN points down, SORTUP up; the ISORT forms have
// light and dark swapped (the look of a pressed title).
//
// Usage: make-sort-glyphs OUTPUT_DIRECTORY
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kWidth = 9;
constexpr int kHeight = 7;
constexpr int kRowBytes = 8;  // 9 pixels of 4 bits, padded to 4 bytes
constexpr int kPaletteBytes = 16 * 4;
constexpr int kHeaderBytes = 14 + 40;

// Indexes into the standard 16-colour palette below.
constexpr std::uint8_t kOlive = 3;
constexpr std::uint8_t kDark = 7;   // gray, 128 128 128
constexpr std::uint8_t kLight = 8;  // silver, 192 192 192

constexpr std::array<std::array<std::uint8_t, 3>, 16> kPalette{{
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128}, {0, 128, 128},
    {128, 128, 128}, {192, 192, 192}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255},
    {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

using Picture = std::array<std::array<std::uint8_t, kWidth>, kHeight>;

/// The down-pointing outline: the top edge and the left slope in the shadow,
/// the right slope in the light, as if the triangle were pressed into the
/// title. Row 0 is the top.
Picture PointingDown(std::uint8_t shadow, std::uint8_t light) {
    Picture picture{};
    for (auto& row : picture) row.fill(kOlive);
    for (int y = 0; y < kHeight; ++y) {
        // The slopes meet at the apex (4, 6): 4 pixels inwards over 6 rows.
        const int in = (y * 4 + 3) / 6;
        picture[y][in] = shadow;
        picture[y][kWidth - 1 - in] = y == kHeight - 1 ? shadow : light;
    }
    for (int x = 0; x < kWidth - 1; ++x) picture[0][x] = shadow;
    return picture;
}

/// The up-pointing outline: the left slope in the shadow, the right slope
/// and the bottom edge in the light.
Picture PointingUp(std::uint8_t shadow, std::uint8_t light) {
    Picture picture{};
    for (auto& row : picture) row.fill(kOlive);
    for (int y = 0; y < kHeight; ++y) {
        const int in = ((kHeight - 1 - y) * 4 + 3) / 6;
        picture[y][in] = shadow;
        picture[y][kWidth - 1 - in] = y == 0 ? shadow : light;
    }
    for (int x = 1; x < kWidth; ++x) picture[kHeight - 1][x] = light;
    return picture;
}

void Put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Bitmap(const Picture& picture) {
    const std::uint32_t dataBytes = kRowBytes * kHeight;
    std::string out;
    out += "BM";
    Put32(out, kHeaderBytes + kPaletteBytes + dataBytes);
    Put32(out, 0);
    Put32(out, kHeaderBytes + kPaletteBytes);
    Put32(out, 40);  // BITMAPINFOHEADER
    Put32(out, kWidth);
    Put32(out, kHeight);  // positive: rows bottom-up
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);  // no compression
    Put32(out, dataBytes);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 16);
    Put32(out, 16);
    for (const auto& rgb : kPalette) {
        out += static_cast<char>(rgb[2]);
        out += static_cast<char>(rgb[1]);
        out += static_cast<char>(rgb[0]);
        out += '\0';
    }
    for (int y = kHeight - 1; y >= 0; --y) {
        std::string row(kRowBytes, '\0');
        for (int x = 0; x < kWidth; ++x) {
            const auto nibble = static_cast<std::uint8_t>(picture[y][x] << (x % 2 == 0 ? 4 : 0));
            row[static_cast<std::size_t>(x / 2)] = static_cast<char>(static_cast<std::uint8_t>(row[x / 2]) | nibble);
        }
        out += row;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sort-glyphs OUTPUT_DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    const struct {
        const char* name;
        Picture picture;
    } glyphs[] = {
        {"SORTUP", PointingUp(kDark, kLight)},
        {"SORTDOWN", PointingDown(kDark, kLight)},
        {"ISORTUP", PointingUp(kLight, kDark)},
        {"ISORTDOWN", PointingDown(kLight, kDark)},
    };
    for (const auto& glyph : glyphs) {
        const std::string path = dir + "/" + glyph.name + ".bmp";
        std::ofstream file(path, std::ios::binary);
        const std::string bytes = Bitmap(glyph.picture);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::fprintf(stderr, "make-sort-glyphs: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
