// The vertex sinks: how accepted primitives become batches, tinting, and when batches are drawn.
#include "GraphicsTestSupport.h"

#include <cmath>
#include <string>

#include "framework/game/graphics/VertexAccepter.h"
#include "framework/game/image/FillImage.h"

namespace {

using namespace Vesk;
using namespace Vesk::Game;
using namespace GraphicsTesting;

// The pixels are never filled in: the tests tell textures apart by pointer alone.
Ptr<IDirect3DTexture9> makeTexture() {
    IDirect3DTexture9* t = nullptr;
    Device()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr);
    return MakeComPtr(t);
}

// The type and count are given as Direct3D counts them, in primitives, so two primitives are 4
// vertices as a strip or fan but 6 as a list. A default Shape has no vertices and only fills the
// slot beside a blend change.
struct Shape {
    std::vector<Vertex2D> vertices;
    D3DPRIMITIVETYPE type;
    uint32_t count;
};

// Vertex i of a shape carries its shape's id in x and its own index in y.
Shape shape(int id, D3DPRIMITIVETYPE type, uint32_t count) {
    Shape s{{}, type, count};
    // White vertices make a tint readable straight from the stored colour, and the id and index
    // let order() show where each stored vertex came from.
    for (uint32_t i = 0; i < VerticesOf(type, count); ++i)
        s.vertices.push_back({float(id), float(i), 0, 1, 0xFFFFFFFF, 0, 0});
    return s;
}

// Each test gets a fresh context, so blend, colour and pending batches start at their defaults.
// The sink belongs to the context and must not be used after TearDown.
class Batching : public ::testing::Test {
protected:
    void SetUp() override {
        textures[1] = makeTexture();
        textures[2] = makeTexture();
        context = Graphics::GetInstance()->CreateGraphics2D();
        sink = context->accepter.get();
    }
    void TearDown() override { delete context; }
    void accept(int texture, const Shape& s) {
        sink->Accept(textures[texture], s.vertices.data(), s.type, s.count);
    }
    // "type count texture blend" per batch.
    std::vector<std::string> batches() {
        std::vector<std::string> out;
        for (int i = 0; i < sink->batchCount; ++i) {
            const VertexBatch& b = sink->batches[i];
            // Texture 0 stands for no texture, but a batch holding a texture unknown to the
            // fixture would read as t0 too.
            int texture = 0;
            for (int t = 1; t < 3; ++t)
                if (b.texture.Get() == textures[t].Get()) texture = t;
            // Only lists are told apart here. A batch of any other type prints as "strip", which
            // is why the fan in the sequences below is expected as "strip 2".
            out.push_back(std::string(b.primitiveType == D3DPT_TRIANGLELIST ? "list " : "strip ") +
                          std::to_string(b.primitiveCount) + " t" + std::to_string(texture) + " b" +
                          std::to_string(b.blend));
        }
        return out;
    }
    // "id.index" of each stored vertex.
    std::vector<std::string> order() {
        std::vector<std::string> out;
        // Only the first vertexCount entries belong to pending batches. After a flush older values
        // may still lie in the array, so the count decides what is read.
        for (uint32_t i = 0; i < sink->vertexCount; ++i)
            out.push_back(std::to_string(int(sink->vertices[i].x)) + "." +
                          std::to_string(int(sink->vertices[i].y)));
        return out;
    }

    // Slot 0 stays null and serves as "untextured"; SetUp fills slots 1 and 2.
    Ptr<IDirect3DTexture9> textures[3];
    Graphics2D* context = nullptr;
    VertexAccepter* sink = nullptr;
};

using Strings = std::vector<std::string>;

// A strip quad 0 1 2 3 becomes the triangles 0 1 2 and 3 2 1. The second is turned round because a
// strip flips its odd triangles, so the winding stays the same. Two quads make 4 triangles and 12
// vertices.
TEST_F(Batching, QuadsWithOneTextureAndBlendBecomeOneList) {
    accept(1, shape(1, D3DPT_TRIANGLESTRIP, 2));
    accept(1, shape(2, D3DPT_TRIANGLESTRIP, 2));
    EXPECT_EQ(batches(), (Strings{"list 4 t1 b1"}));
    EXPECT_EQ(order(), (Strings{"1.0", "1.1", "1.2", "1.3", "1.2", "1.1", "2.0", "2.1", "2.2",
                                "2.3", "2.2", "2.1"}));
}

struct SequenceCase {
    const char* name;
    std::vector<std::pair<int, Shape>> accepted; // texture, shape; texture -1: additive blend
    Strings want;
    // The total over the pending batches: a quad standing alone keeps its 4 vertices, a joined one
    // takes 6.
    uint32_t vertices;
};

TEST_F(Batching, SequencesOfPrimitives) {
    // Vertex totals follow from what is joined. A quad before a one-triangle list grows from 4 to
    // 6 vertices and the list adds 3, giving 9 vertices and 3 triangles. A strip of 3, a quad and
    // a fan of 2 stay apart with 5 + 4 + 4 = 13.
    const SequenceCase cases[] = {
        {"another texture starts a batch",
         {{1, shape(1, D3DPT_TRIANGLESTRIP, 2)}, {2, shape(2, D3DPT_TRIANGLESTRIP, 2)}},
         {"strip 2 t1 b1", "strip 2 t2 b1"},
         8},
        {"only the last batch is joined",
         {{1, shape(1, D3DPT_TRIANGLESTRIP, 2)},
          {2, shape(2, D3DPT_TRIANGLESTRIP, 2)},
          {1, shape(3, D3DPT_TRIANGLESTRIP, 2)}},
         {"strip 2 t1 b1", "strip 2 t2 b1", "strip 2 t1 b1"},
         12},
        {"a blend change starts a batch",
         {{1, shape(1, D3DPT_TRIANGLESTRIP, 2)}, {-1, {}}, {1, shape(2, D3DPT_TRIANGLESTRIP, 2)}},
         {"strip 2 t1 b1", "strip 2 t1 b2"},
         8},
        {"a one-triangle strip is stored as a list",
         {{0, shape(1, D3DPT_TRIANGLESTRIP, 1)}},
         {"list 1 t0 b1"},
         3},
        {"lists join lists",
         {{0, shape(1, D3DPT_TRIANGLELIST, 2)}, {0, shape(2, D3DPT_TRIANGLELIST, 3)}},
         {"list 5 t0 b1"},
         15},
        {"a quad joins a list",
         {{1, shape(1, D3DPT_TRIANGLELIST, 2)}, {1, shape(2, D3DPT_TRIANGLESTRIP, 2)}},
         {"list 4 t1 b1"},
         12},
        {"a list turns the quad before it into a list",
         {{1, shape(1, D3DPT_TRIANGLESTRIP, 2)}, {1, shape(2, D3DPT_TRIANGLELIST, 1)}},
         {"list 3 t1 b1"},
         9},
        {"longer strips and fans stand alone",
         {{1, shape(1, D3DPT_TRIANGLESTRIP, 3)},
          {1, shape(2, D3DPT_TRIANGLESTRIP, 2)},
          {1, shape(3, D3DPT_TRIANGLEFAN, 2)}},
         {"strip 3 t1 b1", "strip 2 t1 b1", "strip 2 t1 b1"},
         13},
        {"nothing for no primitives", {{1, shape(1, D3DPT_TRIANGLESTRIP, 0)}}, {}, 0},
    };
    for (const SequenceCase& c : cases) {
        // The cases share one sink. What the last case left must go, and its blend must be reset,
        // or the first shape here could join an old batch or start out additive.
        sink->Flush();
        context->blend = kBlendAlpha;
        for (const auto& [texture, s] : c.accepted) {
            // A negative texture changes only the context's blend and hands nothing to the sink.
            // The change shows in the batch that the next shape starts.
            if (texture < 0)
                context->blend = kBlendAdditive;
            else
                accept(texture, s);
        }
        EXPECT_EQ(batches(), c.want) << c.name;
        EXPECT_EQ(sink->vertexCount, c.vertices) << c.name;
    }
    context->blend = kBlendAlpha;
}

// Batch and vertex counts would also match if the wrong corners were copied. Here the quad's four
// vertices keep their order, copies of 2 and 1 follow, and only then come the list's own three.
TEST_F(Batching, QuadTurnedIntoAListKeepsItsTriangles) {
    accept(1, shape(1, D3DPT_TRIANGLESTRIP, 2));
    accept(1, shape(2, D3DPT_TRIANGLELIST, 1));
    EXPECT_EQ(order(), (Strings{"1.0", "1.1", "1.2", "1.3", "1.2", "1.1", "2.0", "2.1", "2.2"}));
}

struct ProductCase {
    D3DCOLOR a, c, want;
};

TEST(ColourProduct, ByteByByteWithExactEnds) {
    // Each byte is multiplied on its own and divided by 256: 0x80 x 0x80 gives 0x40, and 0xFE x
    // 0xFE is 64516, which gives 0xFC where a division by 255 would give 0xFD. A factor of 0xFF
    // must leave the other byte exact, though plain division by 256 would turn 0x12 into 0x11.
    const ProductCase cases[] = {
        {0x80808080, 0x80808080, 0x40404040}, {0xFEFEFEFE, 0xFEFEFEFE, 0xFCFCFCFC},
        {0x12345678, 0xFFFFFFFF, 0x12345678}, {0xFFFFFFFF, 0x12345678, 0x12345678},
        {0xFF00FF80, 0x80FF8000, 0x80008000}, {0x00FF0000, 0x80808080, 0x00800000},
    };
    for (const ProductCase& c : cases)
        EXPECT_EQ(MultiplyColor(c.a, c.c), c.want) << std::hex << c.a << " x " << c.c;
}

TEST_F(Batching, TintingMultipliesTheContextColour) {
    Shape s = shape(1, D3DPT_TRIANGLELIST, 1);
    // One vertex gets its own alpha, so that the product can be told from a plain overwrite: 0xC0
    // x 0x80 / 256 is 0x60, while its opaque neighbour takes the context's 0x80.
    s.vertices[1].diffuse = 0xC0FFFFFF;
    context->colour = 0x80FFFFFF;
    accept(0, s);
    EXPECT_EQ(sink->vertices[0].diffuse, 0x80FFFFFFu);
    EXPECT_EQ(sink->vertices[1].diffuse, 0x60FFFFFFu);
    context->colour = 0xFFFFFFFF;
    // Empties the sink so that the fill's first vertex lands at index 0, where it is checked
    // below.
    sink->Flush();
    // A fill colour is the sink's tint for its own draw only.
    FillImage fill(4, 4, 0xFF000000);
    context->colour = 0x80FFFFFF;
    fill.Draw(sink, 0, 0, false);
    // The context goes back to white before the stored vertex is checked, so the half alpha found
    // there was applied when the fill was accepted and not when it is drawn.
    context->colour = 0xFFFFFFFF;
    EXPECT_EQ(sink->vertices[0].diffuse, 0x80000000u);
    EXPECT_EQ(sink->tint, 0xFFFFFFFFu);
    sink->Flush();
    accept(0, s);
    // With the context white and the fill's tint gone, the shape's own 0xC0 comes through
    // unchanged.
    EXPECT_EQ(sink->vertices[1].diffuse, 0xC0FFFFFFu);
}

// One draw call per batch; a flush without batches changes nothing.
TEST_F(Batching, FlushDrawsEachBatchOnce) {
    uint64_t before = PlatformTest::DrawCount(Device());
    sink->Flush();
    EXPECT_EQ(PlatformTest::DrawCount(Device()), before);
    // Three batches come of this: ten joined quads with texture 1, one quad with texture 2, and
    // one more with texture 2 that the additive blend keeps apart.
    for (int i = 0; i < 10; ++i)
        accept(1, shape(i, D3DPT_TRIANGLESTRIP, 2));
    accept(2, shape(10, D3DPT_TRIANGLESTRIP, 2));
    context->blend = kBlendAdditive;
    accept(2, shape(11, D3DPT_TRIANGLESTRIP, 2));
    // The context's blend changes again before the flush. The batches already hold the blend they
    // were accepted with.
    context->blend = kBlendAlpha;
    sink->Flush();
    EXPECT_EQ(PlatformTest::DrawCount(Device()), before + 3);
    EXPECT_EQ(sink->batchCount, 0);
    EXPECT_EQ(sink->vertexCount, 0u);
    // The device is left untextured with normal alpha blending.
    IDirect3DBaseTexture9* bound = nullptr;
    // GetTexture adds a reference to a texture it returns. Null is expected here, so there is
    // nothing to release.
    Device()->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
    DWORD destination = 0;
    Device()->GetRenderState(D3DRS_DESTBLEND, &destination);
    EXPECT_EQ(destination, DWORD(D3DBLEND_INVSRCALPHA));
}

TEST_F(Batching, AFullSinkFlushesBeforeTheQuadThatWouldNotFit) {
    uint64_t before = PlatformTest::DrawCount(Device());
    Shape quad = shape(1, D3DPT_TRIANGLESTRIP, 2);
    // Joined quads take 6 vertices each; the last 4 places take one more quad as a strip.
    uint32_t joined = VertexAccepter::kCapacity / 6;
    // The numbers below hold only for a capacity that leaves 4 places after whole quads of 6. With
    // another remainder the last quad would not fit exactly, so the test stops here.
    ASSERT_EQ(VertexAccepter::kCapacity - 6 * joined, 4u);
    for (uint32_t i = 0; i < joined; ++i)
        accept(1, quad);
    EXPECT_EQ(sink->vertexCount, 6 * joined);
    // Joining needs 6 places and only 4 are left, so this quad starts a batch of its own as a
    // strip, even though texture and blend match. That fills the sink to the last vertex without
    // drawing anything.
    accept(1, quad);
    EXPECT_EQ(batches(),
              (Strings{"list " + std::to_string(2 * joined) + " t1 b1", "strip 2 t1 b1"}));
    EXPECT_EQ(sink->vertexCount, VertexAccepter::kCapacity);
    EXPECT_EQ(PlatformTest::DrawCount(Device()), before);
    // Now not even 4 places are free: both pending batches are drawn first, and this quad is then
    // stored alone as a strip.
    accept(1, quad);
    EXPECT_EQ(PlatformTest::DrawCount(Device()), before + 2);
    EXPECT_EQ(sink->vertexCount, 4u);
}

TEST_F(Batching, ListsLargerThanTheSinkGoInPieces) {
    // A full sink holds kCapacity / 3 whole triangles, so this is two full loads and 5 triangles
    // over: three draws, the last one from the Flush.
    uint32_t triangles = VertexAccepter::kCapacity / 3 * 2 + 5;
    Shape big = shape(1, D3DPT_TRIANGLELIST, triangles);
    uint64_t before = PlatformTest::DrawCount(Device());
    accept(1, big);
    sink->Flush();
    EXPECT_EQ(PlatformTest::DrawCount(Device()), before + 3);
    // A strip that long cannot be cut and is dropped.
    Shape strip = shape(1, D3DPT_TRIANGLESTRIP, VertexAccepter::kCapacity);
    // A strip of n triangles needs n + 2 vertices, two more than the sink can hold here.
    accept(1, strip);
    EXPECT_EQ(sink->batchCount, 0);
}

// The main loop draws the 2D batch before a 3D panel starts.
TEST(BatchingModes, A3DPanelFlushesThe2DBatchFirst) {
    // Each panel is drawn once: it closes in its second update.
    struct Sprites : Panel {
        void Update() override { closed = ++updates == 2; }
        int updates = 0;
        void Draw2D(Graphics2D* g) override {
            FillImage fill(8, 8, 0xFFFFFFFF);
            fill.Draw(g->accepter.get(), 0, 0, false);
            // Taken while the fill is still waiting in the sink, so its own draw is not counted
            // yet.
            drawsAfter = PlatformTest::DrawCount(Device());
        }
        uint64_t drawsAfter = 0;
    };
    struct Scenery : Panel {
        Scenery() { draws3D = 1; }
        void Update() override { closed = ++updates == 2; }
        int updates = 0;
        void Draw3D(Graphics3D*) override { drawsAt3D = PlatformTest::DrawCount(Device()); }
        void Draw2D(Graphics2D*) override {}
        uint64_t drawsAt3D = 0;
    };
    auto sprites = MakePtr<Sprites>();
    auto scenery = MakePtr<Scenery>();
    // The sprites are added first so that their 2D drawing is pending when the scenery's turn
    // comes.
    Frame::GetInstance()->AddPanel(sprites);
    Frame::GetInstance()->AddPanel(scenery);
    Frame::GetInstance()->Run();
    // Exactly one draw lies between the two readings: the fill's batch, flushed before Draw3D
    // runs.
    EXPECT_EQ(scenery->drawsAt3D, sprites->drawsAfter + 1);
}

TEST(Batching3D, ViewportAndCameraChangesFlushAndMarkTheirMatrices) {
    Graphics3D* g = Graphics::GetInstance()->CreateGraphics3D();
    VertexAccepter3D* sink = g->accepter.get();
    Vertex3D tri[3] = {
        {0, 0, 0, 0xFFFFFFFF, 0, 0}, {1, 0, 0, 0xFFFFFFFF, 0, 0}, {0, 1, 0, 0xFFFFFFFF, 0, 0}};
    sink->Accept(Ptr<IDirect3DTexture9>(), tri, D3DPT_TRIANGLELIST, 1);
    // These values equal the defaults. A setter that flushed regardless would break up batches
    // whenever a panel sets its camera again.
    g->SetViewport(0, 0, 800, 600); // unchanged
    EXPECT_EQ(sink->batchCount, 1);
    g->SetCameraPosition(0, 0, -10); // unchanged
    EXPECT_EQ(sink->batchCount, 1);
    g->SetViewport(14, 11, 512, 576);
    EXPECT_EQ(sink->batchCount, 0);
    // Drawn with the old projection; the new viewport's aspect goes with the next flush.
    EXPECT_TRUE(sink->projectionDirty);
    // The flush caused by the new target sends the projection left over from the viewport change,
    // then the view is marked for the flush after it. That is why one flag is clear and the other
    // set.
    sink->Accept(Ptr<IDirect3DTexture9>(), tri, D3DPT_TRIANGLELIST, 1);
    g->SetCameraTarget(0, 1, 0);
    EXPECT_EQ(sink->batchCount, 0);
    EXPECT_TRUE(sink->viewDirty);
    EXPECT_FALSE(sink->projectionDirty);
    D3DMATRIX projection;
    Device()->GetTransform(D3DTS_PROJECTION, &projection);
    // The projection scales x by the y scale over the aspect ratio, so _11 / _22 is height over
    // width: 576 / 512 = 1.125.
    EXPECT_NEAR(projection._11 / projection._22, 576.0f / 512.0f, 1e-5);
    delete g;
}

struct CameraCase {
    const char* name;
    void (*set)(Graphics3D*);
    bool changes;
    bool view; // the matrix it belongs to: the view, or else the projection
    // Names the one matrix element that shows the setting, read from the device's matrix with
    // m.*element.
    float D3DMATRIX::*element;
    float want; // that element after the next flush
};

// The setters no test above reaches. An equal value keeps the pending batch and both matrices;
// a new one draws the batch first, marks its own matrix only, and the next flush sends it.
TEST(Batching3D, UpFieldOfViewAndDepthRangeReachTheirMatrices) {
    // The wanted elements follow the left-handed Direct3D matrices. _22 is 1 / tan(angle / 2), so
    // a quarter turn gives 1. _33 is far / (far - near), so 1 to 101 gives 1.01. _43 is -near *
    // far / (far - near). _12 is the x part of the camera's up axis.
    const CameraCase cases[] = {
        {"same up", [](Graphics3D* g) { g->SetCameraUp(0, 1, 0); }, false, true, &D3DMATRIX::_11,
         1.0f},
        {"up along x: world x points up the screen", [](Graphics3D* g) { g->SetCameraUp(1, 0, 0); },
         true, true, &D3DMATRIX::_12, 1.0f},
        {"same field of view", [](Graphics3D* g) { g->SetFieldOfView(0.785398f); }, false, false,
         &D3DMATRIX::_22, 1.0f / std::tan(0.785398f / 2)},
        {"a quarter turn of view", [](Graphics3D* g) { g->SetFieldOfView(1.5707964f); }, true,
         false, &D3DMATRIX::_22, 1.0f},
        {"same depth range", [](Graphics3D* g) { g->SetDepthRange(1, 1000); }, false, false,
         &D3DMATRIX::_33, 1000.0f / 999.0f},
        {"far plane", [](Graphics3D* g) { g->SetDepthRange(1, 101); }, true, false, &D3DMATRIX::_33,
         101.0f / 100.0f},
        {"near plane", [](Graphics3D* g) { g->SetDepthRange(2, 1000); }, true, false,
         &D3DMATRIX::_43, -2.0f * 1000.0f / 998.0f},
    };
    Vertex3D tri[3] = {
        {0, 0, 0, 0xFFFFFFFF, 0, 0}, {1, 0, 0, 0xFFFFFFFF, 0, 0}, {0, 1, 0, 0xFFFFFFFF, 0, 0}};
    for (const CameraCase& c : cases) {
        // A new context for each case brings the defaults back, so one setter's change cannot leak
        // into the next case.
        Graphics3D* g = Graphics::GetInstance()->CreateGraphics3D();
        VertexAccepter3D* sink = g->accepter.get();
        sink->Accept(Ptr<IDirect3DTexture9>(), tri, D3DPT_TRIANGLELIST, 1);
        // Clears both dirty flags. Without this flush they could still be set from the start, and
        // the checks below would not show what the setter did.
        sink->Flush(); // sends the defaults
        sink->Accept(Ptr<IDirect3DTexture9>(), tri, D3DPT_TRIANGLELIST, 1);
        c.set(g);
        EXPECT_EQ(sink->batchCount, c.changes ? 0 : 1) << c.name;
        EXPECT_EQ(sink->viewDirty, c.changes && c.view) << c.name;
        EXPECT_EQ(sink->projectionDirty, c.changes && !c.view) << c.name;
        // Gives the flush something to draw in the cases where the setter has just emptied the
        // sink.
        sink->Accept(Ptr<IDirect3DTexture9>(), tri, D3DPT_TRIANGLELIST, 1);
        sink->Flush();
        D3DMATRIX m;
        Device()->GetTransform(c.view ? D3DTS_VIEW : D3DTS_PROJECTION, &m);
        // The tolerance scales with the wanted value, so a wanted element must not be zero.
        EXPECT_NEAR(m.*c.element, c.want, 1e-5f * std::fabs(c.want)) << c.name;
        delete g;
    }
}

} // namespace
