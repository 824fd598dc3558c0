// Draws one picture through the whole stack (a textured 3D floor, rotated and tinted sprites in
// all four blend modes, a line of text from glyph cells) and saves it as a PNG. Exits non-zero
// when the picture is not as expected.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/graphics/Graphics3D.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/FileImage.h"
#include "framework/game/image/FillImage.h"
#include "framework/game/image/PluralImage.h"
#include "platform/PngFixture.h"
#include "platform_test.h"

namespace {

using namespace Vesk;
using namespace Vesk::Game;

// Builds three small picture sheets in memory, writes them as PNG files beside the output, loads
// them back as images and hands them to two panels. One panel draws the floor in 3D; the other
// draws rings of sprites, a bar and two labels in 2D. Both set closed on their second update. Once
// Run returns, main reads the back buffer, saves it and only then tests a few pixels, so a picture
// that fails the tests is still there to look at. The sheet layouts, the panels' coordinates and
// the tested pixels depend on one another and must change together.
constexpr int kGlyph = 8; // cell size; glyphs are 5 x 7 inside
// A character's position here is its index in kFont and its cell number in the sheet, so both
// lists need the same order and length. The space stays last because text() falls back on it.
const char kGlyphs[] = "0123456789ACEKLORSV ";
// Each string holds seven rows of five dots, top row first: dot (x, y) is character y * 5 + x.
const char* const kFont[] = {
    "01110100011001110101110011000101110", "00100011000010000100001000010001110",
    "01110100010000100110010001000011111", "11110000010000101110000010000111110",
    "00010001100101010010111110001000010", "11111100001111000001000011000101110",
    "00110010001000011110100011000101110", "11111000010001000100010000100001000",
    "01110100011000101110100011000101110", "01110100011000101111000010001001100",
    "01110100011000111111100011000110001", "01110100011000010000100001000101110",
    "11111100001000011110100001000011111", "10001100101010011000101001001010001",
    "10000100001000010000100001000011111", "01110100011000110001100011000101110",
    "11110100011000111110101001001010001", "01111100001000001110000010000111110",
    "10001100011000110001100010101000100", "00000000000000000000000000000000000",
};

// The path is widened char by char without decoding, which suits ASCII names. It is returned
// whether or not the file could be opened.
std::wstring writePng(const std::string& path, const std::vector<uint32_t>& pixels, uint32_t w,
                      uint32_t h) {
    std::vector<unsigned char> bytes = PngFixture::Encode(pixels, w, h);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return std::wstring(path.begin(), path.end());
}

std::vector<uint32_t> glyphSheet() {
    // sizeof counts the terminating zero, hence the - 1: 20 glyphs make a sheet 160 pixels wide.
    uint32_t w = kGlyph * (sizeof(kGlyphs) - 1);
    std::vector<uint32_t> p(size_t(w) * kGlyph, 0);
    // Dots are shifted right by one, so a glyph fills columns 1 to 5 of its cell and the blank
    // ones keep neighbours apart. Dot x = 2 of glyph 1 lands in column 8 + 2 + 1 = 11.
    for (size_t g = 0; g + 1 < sizeof(kGlyphs); ++g)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                if (kFont[g][y * 5 + x] == '1')
                    p[size_t(y) * w + g * kGlyph + size_t(x) + 1] = 0xFFFFFFFF;
    return p;
}

// Four soft discs in a row, each 32 x 32.
std::vector<uint32_t> spriteSheet() {
    std::vector<uint32_t> p(128 * 32);
    const uint32_t colours[4] = {0xFF6080, 0x60FF80, 0x6080FF, 0xFFE060};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x) {
            // The centre of a 32-pixel cell lies between pixels 15 and 16, hence 15.5.
            float dx = float(x % 32) - 15.5f, dy = float(y) - 15.5f;
            float d = std::sqrt(dx * dx + dy * dy) / 16.0f;
            // Alpha falls with the square of the distance: 254 beside the centre, 15 at the middle
            // of an edge. Corners have d of about 1.37 and take the 0 branch, which also keeps a
            // negative value out of the unsigned conversion.
            uint32_t a = d >= 1.0f ? 0 : uint32_t(255.0f * (1.0f - d * d));
            p[size_t(y) * 128 + size_t(x)] = a << 24 | colours[x / 32];
        }
    return p;
}

std::vector<uint32_t> floorTiles() {
    std::vector<uint32_t> p(64 * 64);
    // The checks repeat every 32 pixels, so the 64-pixel picture wraps without a seam.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            p[size_t(y) * 64 + size_t(x)] = (x / 16 + y / 16) % 2 ? 0xFF3A5A8A : 0xFF1A2A4A;
    return p;
}

Ptr<Image> text(const Ptr<Image>& sheet, const std::string& s) {
    Array<PluralImageInfo> members = MakeArray<PluralImageInfo>(uint32_t(s.size()));
    for (size_t i = 0; i < s.size(); ++i) {
        size_t g = std::string(kGlyphs).find(s[i]);
        // A character without a glyph becomes the space, index 19.
        if (g == std::string::npos) g = sizeof(kGlyphs) - 2;
        // The cell is cut at g * 8 in the sheet and placed at i * 8 in the line: an 'A' (index 10)
        // comes from x = 80 wherever it stands in the text.
        members[i] = {
            MakePtr<DivImage>(sheet, uint32_t(g * kGlyph), 0u, uint32_t(kGlyph), uint32_t(kGlyph)),
            uint32_t(i * kGlyph), 0};
    }
    return MakePtr<PluralImage>(members, uint32_t(s.size() * kGlyph), uint32_t(kGlyph));
}

class Floor : public Panel {
public:
    explicit Floor(Ptr<Image> tiles) : tiles(std::move(tiles)) { draws3D = 1; }
    // Increment, comparison, then assignment: the first update leaves closed false, the second
    // sets it.
    void Update() override { closed = ++updates == 2; }
    void Draw3D(Graphics3D* g) override {
        g->SetCameraPosition(0, 6, -12);
        g->SetCameraTarget(0, 0, 4);
        // The floor's coordinates run up to 4, so the picture has to repeat; without wrapping it
        // would appear once, in one corner.
        g->SetTextureAddress(D3DTADDRESS_WRAP);
        // A floor of 4 x 4 repeats of the tile picture.
        Vertex3D q[4] = {{-10, 0, 20, 0xFFFFFFFF, 0, 0},
                         {10, 0, 20, 0xFFFFFFFF, 4, 0},
                         {-10, 0, -4, 0xFFFFFFFF, 0, 4},
                         {10, 0, -4, 0xFFFFFFFF, 4, 4}};
        tiles->DrawVertices3D(g->accepter.get(), q, D3DPT_TRIANGLESTRIP, 2);
    }
    void Draw2D(Graphics2D*) override {}

private:
    Ptr<Image> tiles;
    int updates = 0;
};

class Sprites : public Panel {
public:
    Sprites(Ptr<Image> sheet, Ptr<Image> label) : label(std::move(label)) {
        for (uint32_t i = 0; i < 4; ++i)
            discs.push_back(MakePtr<DivImage>(sheet, i * 32, 0u, 32u, 32u));
    }
    void Update() override { closed = ++updates == 2; }
    void Draw2D(Graphics2D* g) override {
        VertexAccepter* a = g->accepter.get();
        // Counting through the modes relies on the four constants being consecutive.
        for (int mode = kBlendAlpha; mode <= kBlendMultiply; ++mode) {
            g->blend = mode;
            for (int i = 0; i < 12; ++i) {
                // 0.5236 is about pi / 6, so twelve sprites close the circle. The same angle also
                // turns each sprite.
                float angle = float(i) * 0.5236f;
                // Ring centres are 180 apart: x = 130, 310, 490 and 670.
                float x = 130.0f + float(mode - kBlendAlpha) * 180.0f + 50.0f * std::cos(angle);
                float y = 150.0f + 50.0f * std::sin(angle);
                g->SetAlpha(120 + i * 10);
                discs[size_t(i) % 4]->DrawRotated(a, x, y, angle, 1.0f + float(i % 3) * 0.25f,
                                                  false);
            }
        }
        // The loop ends in multiply mode at alpha 230; both must be reset or the bar and labels
        // would inherit them.
        g->blend = kBlendAlpha;
        g->SetAlpha(255);
        FillImage bar(560, 24, 0xC0000000);
        bar.Draw(a, 120, 264, false);
        // Composites of cells are drawn member by member; stretched, each member would show
        // its neighbouring cells too.
        g->SetColor(255, 230, 120);
        label->Draw(a, 130, 272, false);
        g->SetColor(255, 255, 255);
        // Drawn in plain white below the bar, because main counts exactly white pixels in this
        // label.
        label->Draw(a, 130, 300, false);
    }

private:
    std::vector<Ptr<Image>> discs;
    Ptr<Image> label;
    int updates = 0;
};

} // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "graphics_demo.png";
    // With no slash, find_last_of gives npos and npos + 1 wraps to 0, so the folder is empty and
    // the sheets go to the working directory. "out/a.png" gives "out/".
    std::string folder = out.substr(0, out.find_last_of('/') + 1);
    Frame* frame = Frame::GetInstance();
    frame->logicalWidth = 800;
    frame->logicalHeight = 600;
    frame->title = L"Graphics demo";
    frame->Initialize(SW_SHOWDEFAULT);
    // The temporary wide string lives until the end of the full expression, so the pointer is
    // valid while the constructor runs.
    auto glyphs = MakePtr<FileImage>(
        writePng(folder + "demo_glyphs.png", glyphSheet(), kGlyph * (sizeof(kGlyphs) - 1), kGlyph)
            .c_str());
    auto discs =
        MakePtr<FileImage>(writePng(folder + "demo_sprites.png", spriteSheet(), 128, 32).c_str());
    auto tiles =
        MakePtr<FileImage>(writePng(folder + "demo_floor.png", floorTiles(), 64, 64).c_str());
    frame->AddPanel(MakePtr<Floor>(tiles));
    frame->AddPanel(MakePtr<Sprites>(discs, text(glyphs, "SCORE 0123456789 KARVELLE")));
    frame->Run();

    IDirect3DDevice9* device = Graphics::GetInstance()->GetDevice().Get();
    std::vector<uint32_t> pixels = PlatformTest::ReadBackBuffer(device, 0, 0, 800, 600);
    // The indexing in at() below needs exactly this many pixels.
    if (pixels.size() != 800 * 600) return 1;
    // Makes the saved picture opaque whatever alpha the back buffer holds.
    for (uint32_t& p : pixels)
        p |= 0xFF000000;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 800;
    image.height = 600;
    // A 0xAARRGGBB value lies in little-endian memory as B, G, R, A.
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_write_to_file(&image, out.c_str(), 0, pixels.data(), 0, nullptr)) return 1;
    std::printf("saved %s\n", out.c_str());

    auto at = [&](int x, int y) { return pixels[size_t(y) * 800 + size_t(x)] & 0xFFFFFF; };
    // The floor's checks below the horizon, black sky above it, a glyph's stroke in the label.
    uint32_t ground = at(430, 420);
    // Blue must exceed red by more than 0x20. Both check colours do: 0x4A - 0x1A = 0x30 and 0x8A -
    // 0x3A = 0x50.
    bool floor = (ground & 0xFF) > (ground >> 16 & 0xFF) + 0x20;
    bool sky = at(400, 5) == 0;
    int strokes = 0;
    for (int y = 300; y < 308; ++y)
        for (int x = 130; x < 130 + 25 * kGlyph; ++x)
            strokes += at(x, y) == 0xFFFFFF;
    bool label = strokes > 150;
    // The first sprite of the alpha ring sits here: angle 0 puts it at 130 + 50 = 180.
    bool sprite = at(180, 150) != 0;
    if (!(floor && sky && label && sprite)) {
        std::fprintf(stderr, "unexpected picture: floor %06x sky %d label %d sprites %d\n", ground,
                     sky, strokes, sprite);
        return 1;
    }
    return 0;
}
