// One frame of 5,000 rotated, tinted sprites from one sheet and 1,000 from a second, through the
// real batching into the device: CPU time of the main thread per frame and draw calls per frame,
// with a baseline that only writes the same quads into an array, measured in the same run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include <SDL.h>

#include "BenchClock.h"
#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/StreamImage.h"
#include "platform_test.h"

namespace {

using namespace Vesk;
using namespace Vesk::Game;

// The number of timed frames in each pass, and the divisor that turns every sum into a per-frame
// figure, so the loops must add exactly this many frames.
constexpr int kFrames = 200;
constexpr int kSheetSprites = 5000;
constexpr int kSecondSprites = 1000;

// A sheet made in memory: a texture of the given size with its cells, no file involved.
class SheetImage : public Image {
public:
    // The texture is filled once with one flat colour, before any timing starts, so no frame pays
    // for making it.
    SheetImage(uint32_t w, uint32_t h, D3DCOLOR colour) : w(w), h(h) {
        IDirect3DTexture9* t = nullptr;
        Graphics::GetInstance()->GetDevice()->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8,
                                                            D3DPOOL_MANAGED, &t, nullptr);
        D3DLOCKED_RECT r;
        t->LockRect(0, &r, nullptr, 0);
        std::fill_n(static_cast<uint32_t*>(r.pBits), size_t(w) * h, colour);
        t->UnlockRect(0);
        texture = MakeComPtr(t);
    }
    uint32_t GetWidth() override { return w; }
    uint32_t GetHeight() override { return h; }
    // Both overrides pass the caller's vertices on unchanged and add only the texture, so which
    // sheet a sprite belongs to reaches the accepter as a texture pointer.
    void DrawVertices(VertexAccepter* a, const Vertex2D* v, D3DPRIMITIVETYPE type,
                      uint32_t count) override {
        a->Accept(texture, v, type, count);
    }
    void DrawVertices3D(VertexAccepter3D* a, const Vertex3D* v, D3DPRIMITIVETYPE type,
                        uint32_t count) override {
        a->Accept(texture, v, type, count);
    }

private:
    Ptr<IDirect3DTexture9> texture;
    uint32_t w, h;
};

// All random values are worked out in advance and kept here, so the timed loops only read them.
// The angle is in radians.
struct Sprite {
    float x, y, angle;
    int cell;
    int r, g, b, a;
};

// The generator relies on unsigned wrap-around, so a given seed yields the same sprites on every
// run. Seed 1 first becomes 1015568748, which gives x 748, y 460, angle 4.32 and cell 9. Shifting
// before the cast to int keeps the value non-negative, so each remainder stays in range: cells 0
// to 15, alpha 128 to 255.
std::vector<Sprite> makeSprites(int n, uint32_t seed) {
    std::vector<Sprite> out;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        out.push_back({float(seed % 800), float(seed / 800 % 600), float(seed % 628) / 100.0f,
                       int(seed >> 8) % 16, int(seed >> 4) % 256, int(seed >> 12) % 256, 255,
                       128 + int(seed >> 20) % 128});
    }
    return out;
}

// The list is drawn in order from one set of cells, which must hold 16 entries because cell
// indexes it unchecked. Colour and alpha are set again for each sprite, then put back to opaque
// white so the next list starts from a neutral state.
void drawSprites(Graphics2D* g, const std::vector<Sprite>& sprites,
                 std::vector<Ptr<Image>>& cells) {
    for (const Sprite& s : sprites) {
        g->SetColor(s.r, s.g, s.b);
        g->SetAlpha(s.a);
        cells[size_t(s.cell)]->DrawRotated(g->accepter.get(), s.x, s.y, s.angle, 1.0f, false);
    }
    g->SetColor(255, 255, 255);
    g->SetAlpha(255);
}

// The least work a frame can do: the same rotated quads written straight into an array.
double baselineSeconds(const std::vector<Sprite>& a, const std::vector<Sprite>& b) {
    static std::vector<Vertex2D> out(size_t(kSheetSprites + kSecondSprites) * 6);
    double start = ThreadSeconds();
    for (int frame = 0; frame < kFrames; ++frame) {
        size_t n = 0;
        for (const auto* list : {&a, &b})
            for (const Sprite& s : *list) {
                // 16 is half the side of a 32-pixel cell. At angle 0, c is 16 and d is 0, so the
                // corners come out as (-16, -16), (16, -16), (-16, 16) and (16, 16).
                float c = std::cos(s.angle) * 16.0f, d = std::sin(s.angle) * 16.0f;
                float xs[4] = {-c + d, c + d, -c - d, c - d},
                      ys[4] = {-d - c, d - c, -d + c, d + c};
                // Two triangles make the quad, sharing the diagonal between corners 1 and 2.
                static const int order[6] = {0, 1, 2, 3, 2, 1};
                for (int k : order)
                    out[n++] = {s.x + xs[k], s.y + ys[k], 0, 1, 0xFFFFFFFF, 0, 0};
            }
    }
    return (ThreadSeconds() - start) / kFrames;
}

} // namespace

int main() {
    // Having no display counts as a skipped run, so the exit code is still 0.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("bench_sprites: no display (run it under xvfb-run)\n");
        return 0;
    }
    Frame* frame = Frame::GetInstance();
    frame->logicalWidth = 800;
    frame->logicalHeight = 600;
    frame->title = L"Sprite benchmark";
    frame->Initialize(SW_SHOWDEFAULT);
    Graphics* graphics = Graphics::GetInstance();
    IDirect3DDevice9* device = graphics->GetDevice().Get();

    Ptr<Image> sheetA = MakePtr<SheetImage>(256, 256, 0xFFFFFFFF);
    Ptr<Image> sheetB = MakePtr<SheetImage>(128, 128, 0x80FFFFFF);
    std::vector<Ptr<Image>> cellsA, cellsB;
    // The cells form a 4 by 4 grid, 64 pixels apart on the first sheet and 32 on the second. Cell
    // 6 is column 2, row 1: (128, 64) on the first and (64, 32) on the second.
    for (int i = 0; i < 16; ++i) {
        cellsA.push_back(
            MakePtr<DivImage>(sheetA, uint32_t(i % 4 * 64), uint32_t(i / 4 * 64), 32u, 32u));
        cellsB.push_back(
            MakePtr<DivImage>(sheetB, uint32_t(i % 4 * 32), uint32_t(i / 4 * 32), 32u, 32u));
    }
    std::vector<Sprite> spritesA = makeSprites(kSheetSprites, 1),
                        spritesB = makeSprites(kSecondSprites, 2);

    struct Figures {
        double batching = 0, total = 0, wall = 0;
        uint64_t draws = 0;
    } measured[2];
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 leaves out the GL draw (Mesa's software vertex stage runs on this thread).
        PlatformTest::DiscardDraws(device, pass == 0);
        // The names bind to the fields by position, so reordering Figures without changing this
        // line would mix up the sums.
        auto& [batching, total, wall, draws] = measured[pass];
        for (int i = 0; i < kFrames + 10; ++i) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
            PlatformTest::ReadBackBuffer(device, 0, 0, 1, 1); // the GL queue is empty before timing
            uint64_t drawsBefore = PlatformTest::DrawCount(device);
            auto wallStart = std::chrono::steady_clock::now();
            double start = ThreadSeconds();
            Graphics2D* g = graphics->CreateGraphics2D();
            drawSprites(g, spritesA, cellsA);
            drawSprites(g, spritesB, cellsB);
            double accepted = ThreadSeconds();
            delete g; // flushes: one Lock/copy/Unlock and the draw calls
            // Read before the second read-back, so the CPU total leaves out the wait for the
            // rasteriser, while the wall time includes it.
            double flushed = ThreadSeconds();
            PlatformTest::ReadBackBuffer(device, 0, 0, 1, 1); // waits for the rasteriser
            auto wallEnd = std::chrono::steady_clock::now();
            // Warm-up frames are drawn in full and only left out of the sums, leaving kFrames
            // frames to add.
            if (i < 10) continue; // warm-up
            batching += accepted - start;
            total += flushed - start;
            wall += std::chrono::duration<double>(wallEnd - wallStart).count();
            draws += PlatformTest::DrawCount(device) - drawsBefore;
        }
    }
    PlatformTest::DiscardDraws(device, false);
    double baseline = baselineSeconds(spritesA, spritesB);
    const Figures& layer = measured[0];
    const Figures& mesa = measured[1];
    double perFrame = layer.total / kFrames;
    std::printf("bench_sprites: %d + %d rotated tinted sprites, %d frames\n", kSheetSprites,
                kSecondSprites, kFrames);
    // Both readings share one start, so the flush is the total less the batching. Sums of 0.4 s
    // and 0.3 s over 200 frames would print 2.000, 1.500 and 0.500 ms.
    std::printf("  main-thread CPU per frame, batching and device layer: %.3f ms "
                "(drawing operations and accepting %.3f ms, flush %.3f ms)\n",
                perFrame * 1e3, layer.batching / kFrames * 1e3,
                (layer.total - layer.batching) / kFrames * 1e3);
    std::printf("  main-thread CPU per frame with Mesa's software vertex stage: %.3f ms\n",
                mesa.total / kFrames * 1e3);
    std::printf("  wall time per frame with rasterising: %.3f ms\n", mesa.wall / kFrames * 1e3);
    std::printf("  draw calls per frame: %.2f (the 2D sink holds %u vertices: each texture run "
                "needs one call per fill, and a quad taking the last 4 places adds one)\n",
                double(mesa.draws) / kFrames, VertexAccepter::kCapacity);
    std::printf("  baseline (the same quads into an array): %.3f ms; layer / baseline %.1fx\n",
                baseline * 1e3, perFrame / baseline);
    // Judged on the pass without GL draws alone. Exactly 2 ms is a miss, and a miss does not
    // change the exit code.
    std::printf("  goal, under 2 ms of CPU per frame in the layer: %s\n",
                perFrame < 0.002 ? "met" : "missed");
    return 0;
}
