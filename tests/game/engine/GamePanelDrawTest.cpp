// The play screen's drawing: the number images, the order of the field's layers and the HUD
// through the draw recorder, and the field's clip on the headless display.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "framework/game/graphics/DrawRecorder.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/FillImage.h"
#include "framework/game/image/PluralImage.h"
#include "game/app/data/ImageRegistry.h"
#include "platform_test.h"

namespace {

using namespace PlayTesting;
using GraphicsTesting::DrawRecorder;
using GraphicsTesting::RecordingImage;
using GraphicsTesting::Viewport;

// Position, then size: the field covers x 14 to 525 and y 11 to 586. The right and bottom edges,
// 526 and 587, are already outside.
constexpr Viewport kField = {14, 11, 512, 576};
constexpr Viewport kScreen = {0, 0, 800, 600};

// The glyph a cell of the digit sheet shows; '?' for anything else.
char cellGlyph(const Vesk::Game::DivImage& cell) {
    // The separator sits at x 52, just where a fifth digit of the second row would start, so it is
    // told apart by its width of 6 before the test for digit cells turns that width away.
    if (cell.x == 52 && cell.y == 21 && cell.width == 6 && cell.height == 21) return ',';
    if (cell.width != 13 || cell.height != 21 || cell.x % 13 != 0) return '?';
    const uint32_t column = cell.x / 13;
    // The first row runs from 1 to 6 and the second is 7, 8, 9, 0. So x 65 in the first row is
    // column 5, the digit 6, and x 39 in the second is column 3, the digit 0.
    if (cell.y == 0 && column < 6) return char('1' + column);
    if (cell.y == 21 && column < 4) return "7890"[column];
    return '?';
}

// The number's glyphs left to right, each with its x in the image.
std::string readNumber(const Vesk::Ptr<Vesk::Game::Image>& image, std::vector<uint32_t>* xs) {
    // An image of the wrong make returns a text in brackets, which matches no expected number and
    // shows up in the failure message. xs may be null and is filled only once all cells have been
    // accepted.
    auto* number = dynamic_cast<Vesk::Game::PluralImage*>(image.Get());
    if (!number) return "(not a number)";
    std::vector<std::pair<uint32_t, char>> cells;
    for (const Vesk::Game::PluralImageInfo& m : number->members) {
        auto* cell = dynamic_cast<Vesk::Game::DivImage*>(m.image.Get());
        if (!cell || m.y != 0) return "(not a cell)";
        cells.push_back({m.x, cellGlyph(*cell)});
    }
    // Members need not be stored from left to right, so they are ordered by x before they are
    // read.
    std::sort(cells.begin(), cells.end());
    std::string text;
    for (const auto& [x, glyph] : cells) {
        text += glyph;
        if (xs) xs->push_back(x);
    }
    return text;
}

using NumberTest = RunTest;

// A digit advances 13 and a separator adds a net 5: 1,000 is 4 * 13 + 5 = 57 wide and 1,234,567 is
// 7 * 13 + 2 * 5 = 101. The separator starts 11 after the digit before it, overlapping its cell by
// 2, and the next digit starts 18 after it. A negative value is shown as a single 0.
TEST_F(NumberTest, WidthsGlyphsAndPlaces) {
    struct Case {
        int32_t value;
        bool separators;
        uint32_t width;
        std::string text;
        std::vector<uint32_t> xs; // empty: not checked
    };
    const Case cases[] = {
        {0, true, 13, "0", {0}},
        {999, true, 39, "999", {0, 13, 26}},
        {1000, true, 57, "1,000", {0, 11, 18, 31, 44}},
        {1000, false, 52, "1000", {0, 13, 26, 39}},
        {1234567, true, 101, "1,234,567", {0, 11, 18, 31, 44, 55, 62, 75, 88}},
        {2147483647, true, 145, "2,147,483,647", {}},
        {2147483647, false, 130, "2147483647", {}},
        {-5, true, 13, "0", {0}},
        {1000000000, true, 145, "1,000,000,000", {}},
        {999999999, true, 127, "999,999,999", {}},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.value) + (c.separators ? " with marks" : "");
        Vesk::Ptr<Vesk::Game::Image> image = run->MakeNumberImage(c.value, c.separators);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->GetWidth(), c.width) << name;
        EXPECT_EQ(image->GetHeight(), 21u) << name;
        std::vector<uint32_t> xs;
        EXPECT_EQ(readNumber(image, &xs), c.text) << name;
        // The longest numbers leave xs empty; their width and text are still checked.
        if (!c.xs.empty()) {
            EXPECT_EQ(xs, c.xs) << name;
        }
    }
}

// The cells are chosen at the ends of the sheet's two rows, where the order jumps: 1 and 6, then
// 7, 9 and 0.
TEST_F(NumberTest, DigitCells) {
    struct Case {
        int32_t digit;
        uint32_t x, y;
    };
    const Case cases[] = {{0, 39, 21}, {1, 0, 0}, {6, 65, 0}, {7, 0, 21}, {9, 26, 21}};
    for (const Case& c : cases) {
        Vesk::Ptr<Vesk::Game::Image> image = run->MakeNumberImage(c.digit, false);
        auto* number = dynamic_cast<Vesk::Game::PluralImage*>(image.Get());
        ASSERT_TRUE(number) << c.digit;
        auto* cell = dynamic_cast<Vesk::Game::DivImage*>(number->members[0].image.Get());
        ASSERT_TRUE(cell) << c.digit;
        EXPECT_EQ(cell->x, c.x) << c.digit;
        EXPECT_EQ(cell->y, c.y) << c.digit;
        EXPECT_EQ(cell->width, 13u) << c.digit;
    }
    Vesk::Ptr<Vesk::Game::Image> image = run->MakeNumberImage(1000, true);
    auto* marked = dynamic_cast<Vesk::Game::PluralImage*>(image.Get());
    ASSERT_TRUE(marked);
    ASSERT_EQ(marked->members.Count(), 5u);
    // Three digits come before the mark, so the members run from the lowest digit upwards; from
    // left to right the mark would be member 1.
    auto* mark = dynamic_cast<Vesk::Game::DivImage*>(marked->members[3].image.Get());
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->x, 52u);
    EXPECT_EQ(mark->y, 21u);
    EXPECT_EQ(mark->width, 6u);
    EXPECT_EQ(mark->height, 21u);
}

// Tags drawn as an untextured quad whose colour names the drawer.
const char* const kTags[] = {"background",  "overlay", "layer 0",    "enemy", "boss",
                             "layer 1",     "player",  "layer 2",    "item",  "layer 3",
                             "player shot", "layer 4", "enemy shot", "bomb",  "layer 5",
                             "layer 6",     "layer 7"};

const char* const kLayerTags[] = {"layer 0", "layer 1", "layer 2", "layer 3",
                                  "layer 4", "layer 5", "layer 6", "layer 7"};

// The colour is opaque with the tag's index plus one in its low bits, so "background" is
// 0xFF000001. The plus one keeps 0 free to mean an unknown name. nameOf() reverses this.
uint32_t tagOf(const char* name) {
    for (uint32_t i = 0; i < std::size(kTags); ++i)
        if (std::string(kTags[i]) == name) return 0xFF000000u | (i + 1);
    return 0;
}

// The small quad lies inside the field, so clipping does not remove it. It goes out with an empty
// first argument, and nameOf() depends on there being neither image nor texture.
void drawTag(Vesk::Game::VertexAccepter* sink, const char* name) {
    const D3DCOLOR c = tagOf(name);
    const Vesk::Game::Vertex2D quad[4] = {{100, 100, 0, 1, c, 0, 0},
                                          {110, 100, 0, 1, c, 1, 0},
                                          {100, 110, 0, 1, c, 0, 1},
                                          {110, 110, 0, 1, c, 1, 1}};
    sink->Accept({}, quad, D3DPT_TRIANGLESTRIP, 2);
}

// With c left at 0 the colour comes from the tag; a caller that passes its own colour, as the clip
// test does, gets that instead and the name has no effect.
void drawTag3D(Vesk::Game::VertexAccepter3D* sink, const char* name, float half = 1.0f,
               D3DCOLOR c = 0) {
    if (c == 0) c = tagOf(name);
    const Vesk::Game::Vertex3D quad[4] = {{-half, half, 0, c, 0, 0},
                                          {half, half, 0, c, 1, 0},
                                          {-half, -half, 0, c, 0, 1},
                                          {half, -half, 0, c, 1, 1}};
    sink->Accept({}, quad, D3DPT_TRIANGLESTRIP, 2);
}

// The first argument is the tag and the rest go on to Base, so any of the test objects can be made
// recognisable. Only the pointer to the tag is kept, so the text must outlive the object; string
// literals do.
template <class Base> class Tagged : public Base {
public:
    template <class... Args>
    explicit Tagged(const char* tag, Args&&... args)
        : Base(std::forward<Args>(args)...), tag(tag) {}
    void Draw(Vesk::Game::Graphics2D* graphics) override { drawTag(graphics->GetAccepter(), tag); }

    const char* tag;
};

// One phase draws at three separate points of the screen's order, each with its own tag: the
// background in 3D, the overlay and the boss itself in 2D.
class TaggedBoss : public TestBoss {
public:
    TaggedBoss() : TestBoss(100, 16.0f, 270.0f, 100.0f) {}
    void DrawBackground(Vesk::Game::Graphics3D* graphics) override {
        drawTag3D(graphics->GetAccepter(), "background");
    }
    void DrawOverlay(Vesk::Game::Graphics2D* graphics) override {
        drawTag(graphics->GetAccepter(), "overlay");
    }
    void DrawBoss(Vesk::Game::Graphics2D* graphics) override {
        drawTag(graphics->GetAccepter(), "boss");
    }
};

// A run with a tagged object in every list and layer, a tagged boss phase and recording images
// in every HUD field and the registry's label sheet.
class DrawTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        Qor::GamePanel& g = *run;
        UseScene(g, new TaggedBoss);
        // The boss's own gauge is drawn by the boss tests.
        for (Qor::Effect* gauge : g.effectLayers[7])
            delete gauge;
        // The deleted effects are dropped from the list before anything can draw or delete them
        // again.
        g.effectLayers[7].clear();
        // The run's player is a raw pointer, so the old one is deleted before the tagged one takes
        // its place.
        delete g.player;
        g.player = new Tagged<TestPlayer>("player", 0);
        g.AddEnemy(new Tagged<TestEnemy>("enemy", "e", 10, 100.0f, 100.0f));
        g.AddItem(new Tagged<TestItem>("item", "i", 100.0f, 100.0f, 0));
        g.AddPlayerShot(new Tagged<TestPShot>("player shot", "p", 100.0f, 100.0f));
        g.AddEnemyShot(new Tagged<TestShot>("enemy shot", "s", 100.0f, 100.0f));
        g.AddBomb(new Tagged<TestBomb>("bomb", "b", 100.0f, 100.0f));
        for (int32_t layer = 0; layer < Qor::kEffectLayers; ++layer)
            g.AddEffect(new Tagged<TestEffect>(kLayerTags[layer], "fx", layer));
        // field points at members of this run, so the table is good only while the run lives. The
        // digit sheet's 78 x 42 is six columns of 13 by two rows of 21, the layout that
        // cellGlyph() reads.
        hud = {{&g.frameImage, "frame", 800, 600},
               {&g.frameLetterImage, "letters", 256, 256},
               {&g.frameDigitImage, "digits", 78, 42},
               {&g.lifeMarkerImage, "life", 24, 24},
               {&g.bombMarkerImage, "bomb marker", 24, 24},
               {&g.gaugeFrameImage, "gauge", 64, 8},
               {&g.gaugeBarImage, "bar", 60, 4}};
        for (HudField& f : hud) {
            f.image = Vesk::MakePtr<RecordingImage>(f.w, f.h);
            *f.field = f.image;
        }
        Qor::ImageRegistry& registry = Qor::ImageRegistry::GetInstance();
        // The registry is shared and outlives the test, so the real sheet is kept for TearDown()
        // to put back.
        savedLabels = registry.characterSet;
        // The size matters: the label test multiplies texture coordinates by 1024 to get back to
        // pixels of the sheet.
        labels = Vesk::MakePtr<RecordingImage>(1024, 1024);
        registry.characterSet = labels;
    }
    void TearDown() override {
        Qor::ImageRegistry::GetInstance().characterSet = savedLabels;
        RunTest::TearDown();
    }

    // One Draw2D into a fresh context; it must leave alpha blending and opaque white.
    void draw2D() {
        Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
        run->Draw2D(g);
        // The checks follow the whole draw, so a mode switched on along the way, such as the
        // label's additive blending, must have been undone by then.
        EXPECT_EQ(g->blend, Vesk::Game::kBlendAlpha);
        EXPECT_EQ(g->colour, 0xFFFFFFFFu);
        delete g;
    }
    void draw3D() {
        Vesk::Game::Graphics3D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics3D();
        run->Draw3D(g);
        // The scenery is drawn through the field's viewport, so this holds only if Draw3D puts the
        // full screen back afterwards.
        EXPECT_EQ(g->GetAccepter()->viewportWidth, 800);
        EXPECT_EQ(g->GetAccepter()->viewportHeight, 600);
        delete g;
    }

    std::string nameOf(const DrawRecorder::Entry& e) const {
        if (e.image == labels.Get()) return "label";
        for (const HudField& f : hud)
            if (e.image == f.image.Get()) return f.name;
        if (!e.image && !e.texture && !e.vertices.empty()) {
            // Takes off the one that tagOf() added. A colour of 0 wraps round to a huge unsigned
            // number, fails the range check and ends as "?" instead of reading outside the table.
            const uint32_t i = (e.vertices[0].diffuse & 0xFFFFFF) - 1;
            if (i < std::size(kTags)) return kTags[i];
        }
        return "?";
    }

    // The recording image's calls of the last draw.
    const std::vector<RecordingImage::Call>& callsOf(const char* name) {
        // Names are compared as text, and any name that is not in the table falls through to the
        // label sheet's calls.
        for (HudField& f : hud)
            if (f.name == std::string(name)) return f.image->calls;
        return labels->calls;
    }
    // Recorded calls pile up over draws, so a test that draws in a loop has to call this before
    // each draw for its counts to hold.
    void clearCalls() {
        for (HudField& f : hud)
            f.image->calls.clear();
        labels->calls.clear();
    }

    // field is the run's own image pointer that SetUp() overwrites, and image the recorder put
    // there. image has a default so that the table can be written without it.
    struct HudField {
        Vesk::Ptr<Vesk::Game::Image>* field;
        const char* name;
        uint32_t w, h;
        Vesk::Ptr<RecordingImage> image = {};
    };
    std::vector<HudField> hud;
    Vesk::Ptr<RecordingImage> labels;
    Vesk::Ptr<Vesk::Game::Image> savedLabels;
};

TEST_F(DrawTest, LayersInOrderClippedToTheFieldThenTheHudAndTheTopLayer) {
    DrawRecorder recorder;
    draw3D();
    draw2D();
    std::vector<std::string> order;
    for (const DrawRecorder::Entry& e : recorder.entries) {
        const std::string name = nameOf(e);
        // Neighbouring entries of one name are folded, so the many digits count as one. A name
        // that comes back later is added again, which makes the test fail if a group is split.
        if (order.empty() || order.back() != name) order.push_back(name);
        // Whatever is not named here is expected inside the field, including an entry that
        // nameOf() could not place. Layer 7 is the one effect layer expected on the full screen.
        const bool field = !(name == "frame" || name == "letters" || name == "digits" ||
                             name == "label" || name == "life" || name == "bomb marker" ||
                             name == "gauge" || name == "bar" || name == "layer 7");
        EXPECT_EQ(e.state.viewport, field ? kField : kScreen) << name;
        EXPECT_EQ(e.state.blend,
                  name == "label" ? Vesk::Game::kBlendAdditive : Vesk::Game::kBlendAlpha)
            << name;
        EXPECT_EQ(e.state.colour, 0xFFFFFFFFu) << name;
        EXPECT_EQ(e.state.tint, 0xFFFFFFFFu) << name;
        EXPECT_EQ(e.state.in3D, name == "background") << name;
    }
    // Layer 6 holds a tagged effect like the others but is absent from this list: drawing the play
    // screen must leave it out.
    const std::vector<std::string> expected = {
        "background", "overlay", "layer 0",     "enemy",   "boss",        "layer 1",
        "player",     "layer 2", "item",        "layer 3", "player shot", "layer 4",
        "enemy shot", "bomb",    "layer 5",     "frame",   "letters",     "digits",
        "label",      "life",    "bomb marker", "gauge",   "bar",         "layer 7"};
    EXPECT_EQ(order, expected);
}

TEST_F(DrawTest, NumbersRightAlignedOnTheirRows) {
    run->hiScore = 2147483647;
    run->score = 12345;
    run->itemsCollected = 7;
    run->grazeCount = 0;
    run->pointItemValue = 10000;
    draw2D();
    struct Row {
        float y, left, right;
    };
    // 10 digits and 3 marks are 145 wide, 5 digits and a mark 70, one digit 13.
    const Row rows[] = {
        {80, 635, 780}, {108, 710, 780}, {220, 717, 730}, {248, 717, 730}, {277, 660, 730}};
    // The numbers keep their right edge and grow to the left: 780 - 145 = 635 for the high score,
    // 780 - 70 = 710 for 12,345, and 730 - 13 = 717 for a single digit.
    for (const Row& r : rows) {
        // The extremes start far out of range, so a row in which no digit was drawn fails both
        // checks.
        float left = 1e9f, right = -1e9f;
        for (const RecordingImage::Call& c : callsOf("digits")) {
            // Direct3D 9 puts pixel centres on whole coordinates, so quads are moved by half a
            // pixel. Vertex 0 is a quad's top left corner and vertex 3 its bottom right.
            if (c.vertices[0].y != r.y - 0.5f) continue;
            left = std::min(left, c.vertices[0].x);
            right = std::max(right, c.vertices[3].x);
        }
        EXPECT_EQ(left, r.left - 0.5f) << r.y;
        EXPECT_EQ(right, r.right - 0.5f) << r.y;
    }
}

TEST_F(DrawTest, MarkersAndTheDreamGauge) {
    struct Case {
        int32_t lives, bombs, gauge;
        float barRight;
    };
    // The bar starts at 32 and is 60 wide when full at 1500, so 750 ends at 32 + 30 = 62. Above
    // 1500 it stays at 92, and at 0 it is still drawn once, with no width.
    const Case cases[] = {{-1, 0, 0, 32}, {0, 3, 750, 62}, {2, 0, 1500, 92}, {8, 3, 2000, 92}};
    for (const Case& c : cases) {
        const std::string name =
            std::to_string(c.lives) + " lives, gauge " + std::to_string(c.gauge);
        run->player->lives = c.lives;
        run->player->bombs = c.bombs;
        run->dreamGauge = c.gauge;
        clearCalls();
        draw2D();
        auto expectMarkers = [&](const char* image, int32_t count, float y) {
            const std::vector<RecordingImage::Call>& calls = callsOf(image);
            // Lives may be -1, which has to draw no marker at all, just like 0. The assertion
            // leaves only the lambda, so the other checks of the case still run.
            ASSERT_EQ(calls.size(), size_t(std::max(count, 0))) << name << " " << image;
            for (int32_t i = 0; i < count; ++i) {
                // Markers stand 21 apart from x 623, so the third is at 665.
                EXPECT_EQ(calls[size_t(i)].vertices[0].x, 623.0f + 21.0f * float(i) - 0.5f) << name;
                EXPECT_EQ(calls[size_t(i)].vertices[0].y, y - 0.5f) << name;
            }
        };
        expectMarkers("life", c.lives, 164);
        expectMarkers("bomb marker", c.bombs, 192);
        ASSERT_EQ(callsOf("gauge").size(), 1u) << name;
        // The gauge's frame is at 30, 570 and the bar 2 pixels further in at 32, 572. The bar's
        // height of 4 then ends at 576.
        EXPECT_EQ(callsOf("gauge")[0].vertices[0].x, 29.5f) << name;
        EXPECT_EQ(callsOf("gauge")[0].vertices[0].y, 569.5f) << name;
        ASSERT_EQ(callsOf("bar").size(), 1u) << name;
        const Vesk::Game::Vertex2D* bar = callsOf("bar")[0].vertices.data();
        EXPECT_EQ(bar[0].x, 31.5f) << name;
        EXPECT_EQ(bar[0].y, 571.5f) << name;
        EXPECT_EQ(bar[3].x, c.barRight - 0.5f) << name;
        EXPECT_EQ(bar[3].y, 575.5f) << name;
    }
}

TEST_F(DrawTest, DifficultyLabelAndFrameParts) {
    for (int32_t d = 0; d < 3; ++d) {
        run->difficulty = d;
        clearCalls();
        draw2D();
        ASSERT_EQ(labels->calls.size(), 1u) << d;
        const RecordingImage::Call& c = labels->calls[0];
        EXPECT_EQ(c.blend, Vesk::Game::kBlendAdditive) << d;
        EXPECT_EQ(c.vertices[0].x, 579.5f) << d;
        EXPECT_EQ(c.vertices[0].y, 19.5f) << d;
        EXPECT_EQ(c.vertices[3].x, 769.5f) << d;
        EXPECT_EQ(c.vertices[3].y, 64.5f) << d;
        EXPECT_FLOAT_EQ(c.vertices[0].u * 1024.0f, 455.0f) << d;
        // The labels are stacked 45 apart on the sheet. Difficulty 2 takes rows 637 to 682 and
        // lands at the same 190 x 45 place on the screen as the others.
        EXPECT_FLOAT_EQ(c.vertices[0].v * 1024.0f, float(547 + 45 * d)) << d;
        EXPECT_FLOAT_EQ(c.vertices[3].u * 1024.0f, 645.0f) << d;
        EXPECT_FLOAT_EQ(c.vertices[3].v * 1024.0f, float(592 + 45 * d)) << d;
    }
    const std::vector<RecordingImage::Call>& letters = callsOf("letters");
    // The last draw alone is seen here, as the calls were cleared before it. The two parts join
    // without a gap: the first is 172 high and ends at 242, where the second begins with the
    // sheet's last 56 rows, 200 to 256.
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(letters[0].vertices[0].x, 525.5f);
    EXPECT_EQ(letters[0].vertices[0].y, 69.5f);
    EXPECT_EQ(letters[0].vertices[3].y, 69.5f + 172.0f);
    EXPECT_EQ(letters[1].vertices[0].y, 241.5f);
    EXPECT_FLOAT_EQ(letters[1].vertices[0].v * 256.0f, 200.0f);
    EXPECT_EQ(letters[1].vertices[3].y, 241.5f + 56.0f);
    ASSERT_EQ(callsOf("frame").size(), 1u);
    EXPECT_EQ(callsOf("frame")[0].vertices[0].x, -0.5f);
}

// After a run ends the staff roll still draws the play screen under it, without scene or boss.
TEST_F(DrawTest, WithoutSceneOrBossTheHudIsStillDrawn) {
    // A boss phase is scene and boss in one object, so there is one delete and both pointers are
    // cleared.
    delete run->scene;
    run->scene = nullptr;
    run->boss = nullptr;
    DrawRecorder recorder;
    draw3D();
    draw2D();
    std::vector<std::string> names;
    for (const DrawRecorder::Entry& e : recorder.entries)
        names.push_back(nameOf(e));
    // Everything that comes from the phase goes with it. Layer 6 is absent here for another
    // reason: it is not drawn with a phase either.
    for (const char* absent : {"background", "overlay", "boss", "layer 6"})
        EXPECT_EQ(std::count(names.begin(), names.end(), absent), 0) << absent;
    for (const char* present : {"frame", "digits", "label", "bar", "layer 7"})
        EXPECT_GT(std::count(names.begin(), names.end(), present), 0) << present;
}

// On the device: what the field's sprites and scenery draw stops at its edges; layer 7 does not.
class FieldClipTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        // The frame's picture and the ship are removed so that neither can cover a probed pixel;
        // the black outside the field must come from clear().
        run->frameImage.Reset();
        delete run->player;
        run->player = nullptr;
    }
    static uint32_t pixel(int x, int y) {
        std::vector<uint32_t> p = PlatformTest::ReadBackBuffer(device(), x, y, 1, 1);
        // Alpha is masked off a pixel that was read. The fallback has its top byte set, so it
        // equals no 24-bit colour and a failed read cannot pass for a match.
        return p.empty() ? 0xDEADBEEF : p[0] & 0xFFFFFF;
    }
    static IDirect3DDevice9* device() {
        return Vesk::Game::Graphics::GetInstance()->GetDevice().Get();
    }
    static void clear() {
        device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }
};

// Red bars across the right edge (y 300..340) and the bottom edge (x 200..240).
class EdgeBars : public Qor::Effect {
public:
    explicit EdgeBars(int32_t layer)
        : Qor::Effect(0, 0, layer), solid(Vesk::MakePtr<Vesk::Game::FillImage>(1, 1, 0xFFFF0000)) {}
    void Draw(Vesk::Game::Graphics2D* graphics) override {
        // The bars start inside the field and run well past it, to x 560 over the edge at 526 and
        // to y 600 over the edge at 587. Pixels on both sides of each edge can then be compared.
        solid->DrawStretched(graphics->GetAccepter(), 500, 300, 560, 340);
        solid->DrawStretched(graphics->GetAccepter(), 200, 570, 240, 600);
    }
    Vesk::Ptr<Vesk::Game::Image> solid;
};

class Scenery : public TestStage {
public:
    Scenery() : TestStage(0) {}
    void DrawBackground(Vesk::Game::Graphics3D* graphics) override {
        // The quad is made huge so that it covers the whole field, and any limit seen in the
        // picture is then the viewport's and not the quad's own.
        drawTag3D(graphics->GetAccepter(), "background", 1000.0f, 0xFF00FF00);
    }
};

TEST_F(FieldClipTest, SceneryAndSpritesStopAtTheFieldsEdgesButNotTheTopLayer) {
    UseScene(*run, new Scenery);
    clear();
    Vesk::Game::Graphics3D* g3 = Vesk::Game::Graphics::GetInstance()->CreateGraphics3D();
    run->Draw3D(g3);
    delete g3;
    struct Probe {
        int x, y;
        bool inside;
    };
    // Each edge has a pair of neighbouring pixels, the last one inside and the first one outside,
    // so a viewport that is off by one fails. The last probe lies far out on the right.
    const Probe probes[] = {{14, 300, true},   {13, 300, false},  {525, 300, true},
                            {526, 300, false}, {300, 11, true},   {300, 10, false},
                            {300, 586, true},  {300, 587, false}, {700, 100, false}};
    for (const Probe& p : probes)
        EXPECT_EQ(pixel(p.x, p.y), p.inside ? 0x00FF00u : 0x000000u) << p.x << ", " << p.y;

    struct Case {
        int32_t layer;
        bool clipped;
    };
    for (const Case c : {Case{3, true}, Case{7, false}}) {
        // The run's own effects and the bars of the round before are deleted, so the new bars are
        // the only effect drawn.
        for (auto& layer : run->effectLayers) {
            for (Qor::Effect* e : layer)
                delete e;
            layer.clear();
        }
        run->AddEffect(new EdgeBars(c.layer));
        // Wipes the green scenery and the red of the round before. Without it the layer 3 probes
        // beyond the edge could see old colours.
        clear();
        Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
        run->Draw2D(g);
        delete g;
        // The same bars give black beyond the edge on layer 3 and red on layer 7, so the
        // difference can only come from the layer's clipping.
        const uint32_t beyond = c.clipped ? 0x000000u : 0xFF0000u;
        const std::string name = "layer " + std::to_string(c.layer);
        EXPECT_EQ(pixel(525, 320), 0xFF0000u) << name;
        EXPECT_EQ(pixel(526, 320), beyond) << name;
        // Close to the bar's far end at 560: the part outside must be wholly missing or wholly
        // there, not just cut at the first pixel.
        EXPECT_EQ(pixel(558, 320), beyond) << name;
        EXPECT_EQ(pixel(220, 586), 0xFF0000u) << name;
        EXPECT_EQ(pixel(220, 587), beyond) << name;
        EXPECT_EQ(pixel(220, 598), beyond) << name;
    }
}

} // namespace
