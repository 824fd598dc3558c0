// Opens the 800x600 window, clears it to one colour every frame and presents for a while, then
// checks the picture and prints the frame rate reached.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics.h"
#include "platform_test.h"

namespace {

// Drives the Frame with one panel that clears the target on each draw and closes itself after a
// set number of updates. The requested seconds become that number, and only Run is timed. The
// present count then gives the rate, and a wrong centre pixel makes the exit code 1.
constexpr D3DCOLOR kColour = 0xFF2A6FB0;

class ClearPanel : public Vesk::Game::Panel {
public:
    explicit ClearPanel(int frames) : frames(frames) {}
    void Update() override {
        // Counting comes before comparing, so 120 closes at the 120th update, while zero or a
        // negative count closes at the first.
        if (++updates >= frames) closed = 1;
    }
    void Draw2D(Vesk::Game::Graphics2D*) override {
        Vesk::Game::Graphics::GetInstance()->GetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET,
                                                                kColour, 1.0f, 0);
    }

private:
    int frames;
    int updates = 0;
};

} // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
    frame->logicalWidth = 800;
    frame->logicalHeight = 600;
    frame->iconId = 101;
    frame->title = L"Frame demo";
    frame->Initialize(SW_SHOWDEFAULT);
    IDirect3DDevice9* device = Vesk::Game::Graphics::GetInstance()->GetDevice().Get();
    // The default 2.0 seconds gives 120 frames; text that atof cannot parse gives 0.
    int frames = int(seconds * 60);
    auto start = std::chrono::steady_clock::now();
    frame->AddPanel(Vesk::MakePtr<ClearPanel>(frames));
    frame->Run();
    double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    uint64_t presents = PlatformTest::PresentCount(device);
    std::printf("%llu frames presented in %.2f s: %.1f frames per second\n",
                (unsigned long long)presents, elapsed, double(presents) / elapsed);
    std::vector<uint32_t> centre = PlatformTest::ReadBackBuffer(device, 400, 300, 1, 1);
    // The size is tested first so that an empty result is not indexed; the mask drops the top byte
    // and compares 0x2A6FB0.
    if (centre.size() != 1 || (centre[0] & 0xFFFFFF) != (kColour & 0xFFFFFF)) {
        std::fprintf(stderr, "the back buffer does not hold the clear colour\n");
        return 1;
    }
    return 0;
}
