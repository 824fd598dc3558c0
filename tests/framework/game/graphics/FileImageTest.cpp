// Texture images: the shared cache, missing and damaged members, padding for devices that need
// other sizes, and the lost-device path.
#include "GraphicsTestSupport.h"

#include "framework/game/image/FileImage.h"
#include "framework/game/image/ImageSource.h"

namespace {

using namespace Vesk;
using namespace Vesk::Game;
using namespace GraphicsTesting;

// Writes small PNG files to a temporary folder, loads them as FileImage objects and checks both
// the loading state and the pixels drawn. A generated checker pattern is the source picture, and
// the pixel comparison reads the same rectangle back from the screen and counts the differences.
// The tests look at the shared impl behind each image to follow sharing, padding and reloading.
// Several of them change global state, such as the device caps or the image source, and put it
// back themselves.
std::vector<uint32_t> checker(uint32_t w, uint32_t h) {
    std::vector<uint32_t> p(size_t(w) * h);
    // Odd cells are one orange; even cells are blue with a green part that grows with x, so a
    // sideways shift by two columns also shows. At x = 0 the green is 0x80, at x = 2 it is 0xA0,
    // and the pattern repeats every 8 columns.
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            p[y * w + x] = (x + y) % 2 ? 0xFFFF8000 : 0xFF0080FF | (x << 4 & 0xF0) << 8;
    return p;
}

// Every pixel of a w x h picture drawn at (x, y) is its texel.
int wrongPixels(const std::vector<uint32_t>& texels, uint32_t w, uint32_t h, int x, int y) {
    std::vector<uint32_t> got = Read(x, y, int(w), int(h));
    int wrong = 0;
    // Only the low 24 bits are compared, so alpha plays no part; each mismatch adds 1.
    for (size_t i = 0; i < texels.size(); ++i)
        wrong += (got[i] & 0xFFFFFF) != (texels[i] & 0xFFFFFF);
    return wrong;
}

class FileImages : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(FileImages, OneNameSharesOneTextureWhileAHandleLives) {
    std::wstring name = folder.Png("shared.png", checker(4, 4), 4, 4);
    auto first = MakePtr<FileImage>(name.c_str());
    auto second = MakePtr<FileImage>(name.c_str());
    EXPECT_EQ(first->impl.Get(), second->impl.Get());
    // A different name gets its own impl even though no such file was written.
    auto other = MakePtr<FileImage>((name + L"x").c_str());
    EXPECT_NE(other->impl.Get(), first->impl.Get());
    WeakPtr<FileImage::FileImageImpl> watch(first->impl);
    first.Reset();
    second.Reset();
    // Once both handles are gone the impl is gone too, so the cache does not keep it alive. The
    // third image has to load the file afresh.
    EXPECT_FALSE(watch.Lock());
    auto third = MakePtr<FileImage>(name.c_str());
    EXPECT_TRUE(third->impl->loaded);
    EXPECT_EQ(third->GetWidth(), 4u);
}

TEST_F(FileImages, MissingOrDamagedMembersDrawNothing) {
    std::vector<unsigned char> damaged = PngFixture::Encode(checker(8, 8), 8, 8);
    // Cutting 30 bytes off the end keeps the header, so the width of 8 is still known while the
    // pixels cannot be decoded.
    damaged.resize(damaged.size() - 30);
    struct Case {
        const char* name;
        std::wstring path;
        uint32_t width;
    } cases[] = {
        {"missing", folder.Write("none/there.png", {}), 0},
        {"not an image", folder.Write("text.png", {'h', 'e', 'l', 'l', 'o'}), 0},
        {"empty", folder.Write("empty.png", {}), 0},
        {"pixels damaged", folder.Write("cut.png", damaged), 8},
    };
    for (const Case& c : cases) {
        FileImage image(c.path.c_str());
        EXPECT_EQ(image.GetWidth(), c.width) << c.name;
        EXPECT_FALSE(image.impl->loaded) << c.name;
        uint64_t before = PlatformTest::DrawCount(Device());
        // Drawing an image that did not load must be harmless and issue no draw call, which the
        // unchanged count shows.
        DrawFrame([&](Graphics2D* g) { image.Draw(g->accepter.get(), 0, 0, false); });
        EXPECT_EQ(PlatformTest::DrawCount(Device()), before) << c.name;
    }
}

// A device that wants powers of two (and square textures) gets a padded texture; the scaled
// coordinates still put every texel on its pixel.
TEST_F(FileImages, PaddedTexturesDrawLikeUnpaddedOnes) {
    // For a 100x50 picture the powers of two are 128x64, and 100/128 and 50/64 are both 0.78125. A
    // square texture is 128x128, so the vertical scale becomes 50/128 = 0.390625.
    struct Case {
        DWORD caps;
        uint32_t textureWidth, textureHeight;
        float uScale, vScale;
    } cases[] = {
        {D3DPTEXTURECAPS_POW2, 128, 64, 0.78125f, 0.78125f},
        {D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY, 128, 128, 0.78125f, 0.390625f},
        {0, 100, 50, 1.0f, 1.0f},
    };
    std::vector<uint32_t> texels = checker(100, 50);
    // A reference to the live caps, so the assignment in the loop changes what the next image
    // sees.
    D3DCAPS9& caps = Graphics::GetInstance()->caps;
    DWORD saved = caps.TextureCaps;
    for (const Case& c : cases) {
        caps.TextureCaps = c.caps;
        FileImage image(
            folder.Png("pad" + std::to_string(c.caps) + ".png", texels, 100, 50).c_str());
        // The caps matter only while the image is built; they go back before anything is drawn.
        caps.TextureCaps = saved;
        EXPECT_EQ(image.impl->textureWidth, c.textureWidth) << c.caps;
        EXPECT_EQ(image.impl->textureHeight, c.textureHeight) << c.caps;
        EXPECT_FLOAT_EQ(image.impl->uScale, c.uScale) << c.caps;
        EXPECT_FLOAT_EQ(image.impl->vScale, c.vScale) << c.caps;
        EXPECT_EQ(image.GetWidth(), 100u);
        DrawFrame([&](Graphics2D* g) { image.Draw(g->accepter.get(), 10, 10, false); });
        EXPECT_EQ(wrongPixels(texels, 100, 50, 10, 10), 0) << c.caps;
        // The picture covers x 10 to 109, so this is the first pixel to its right, where a wrong
        // scale would show padding.
        EXPECT_EQ(Pixel(110, 30), 0u) << "padding drawn, caps " << c.caps;
    }
}

// The window-mode switch drops every texture and decodes it again after the reset.
TEST_F(FileImages, TexturesSurviveADeviceReset) {
    std::vector<uint32_t> texels = checker(12, 7);
    auto image = MakePtr<FileImage>(folder.Png("reset.png", texels, 12, 7).c_str());
    Frame* frame = Frame::GetInstance();
    // Without a fullscreen mode there would be no switch, and the test would prove nothing.
    ASSERT_FALSE(frame->noFullscreenMode);
    frame->SetWindowed(false);
    EXPECT_TRUE(image->impl->loaded);
    frame->SetWindowed(true);
    EXPECT_TRUE(image->impl->loaded);
    DrawFrame([&](Graphics2D* g) { image->Draw(g->accepter.get(), 40, 40, false); });
    EXPECT_EQ(wrongPixels(texels, 12, 7, 40, 40), 0);
}

// While the device is lost a new image knows its size but makes no texture until the reset;
// an image released meanwhile is not called by the reset.
TEST_F(FileImages, ImagesMadeWhileTheDeviceIsLostLoadAtTheReset) {
    std::vector<uint32_t> texels = checker(6, 6);
    Graphics* graphics = Graphics::GetInstance();
    auto kept = MakePtr<FileImage>(folder.Png("kept.png", texels, 6, 6).c_str());
    // Loses the device directly, without a window switch, so images can be made between the loss
    // and the restore.
    graphics->OnDeviceLost();
    EXPECT_FALSE(kept->impl->loaded);
    auto late = MakePtr<FileImage>(folder.Png("late.png", texels, 6, 6).c_str());
    EXPECT_EQ(late->GetWidth(), 6u);
    EXPECT_FALSE(late->impl->loaded);
    // Registration does not wait for the texture; it is how the restore reaches an image that has
    // not loaded yet.
    EXPECT_TRUE(late->impl->registered);
    { auto dropped = MakePtr<FileImage>(folder.Png("dropped.png", texels, 6, 6).c_str()); }
    // The dropped image is already destroyed here, so it must have left the list or this would
    // call a dead object.
    graphics->Restore();
    EXPECT_TRUE(kept->impl->loaded);
    EXPECT_TRUE(late->impl->loaded);
    DrawFrame([&](Graphics2D* g) { late->Draw(g->accepter.get(), 0, 0, false); });
    EXPECT_EQ(wrongPixels(texels, 6, 6, 0, 0), 0);
}

// Names reach the stream through the start-up's source.
TEST_F(FileImages, StreamsComeFromTheImageSource) {
    // Static, so the lambda below can use both without capturing anything.
    static std::vector<std::wstring> asked;
    static std::wstring real;
    real = folder.Png("real.png", checker(3, 2), 3, 2);
    ImageSourceFunction saved = ImageSource;
    ImageSource = [](const std::wstring& name) {
        asked.push_back(name);
        return OpenImageFile(real);
    };
    FileImage image(L"img/名前.png");
    // Restored as soon as the image is built, ahead of the checks, so other tests get the usual
    // source back.
    ImageSource = saved;
    // One request with the name unchanged, non-ASCII letters included; the width of 3 shows that
    // the substituted stream was the one read.
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"img/名前.png"}));
    EXPECT_EQ(image.GetWidth(), 3u);
}

} // namespace
