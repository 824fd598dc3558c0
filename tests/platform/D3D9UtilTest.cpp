/*
 * Checks by table how Direct3D 9 constants turn into their OpenGL counterparts: blend factors,
 * comparisons, texture addressing and filtering, texture stage operations and primitive types.
 * Each test fills an array of rows, calls the mapper for one row at a time and streams the row's
 * name into the assertion, so a failure names its case. Rows share no state and can be added or
 * moved freely. The simple mappers use one row type, while stage operations and primitives declare
 * their own because more than one result is compared.
 */
#include "d3d9/d3d9_util.h"

#include <gtest/gtest.h>

// Each mapper once per value it accepts, and once for a value it refuses (what it falls back to).
namespace {

// A row for mappers with one input and one output. The input is a plain DWORD, so raw numbers such
// as 11 can stand beside the named constants.
struct EnumCase {
    const char* name;
    DWORD value;
    GLenum expected;
};

// The two APIs number these differently: D3DBLEND_ZERO is 1, which is the value of GL_ONE, so a
// factor passed through untranslated would fail here.
TEST(D3D9UtilTest, BlendFactors) {
    const EnumCase cases[] = {
        {"ZERO", D3DBLEND_ZERO, GL_ZERO},
        {"ONE", D3DBLEND_ONE, GL_ONE},
        {"SRCCOLOR", D3DBLEND_SRCCOLOR, GL_SRC_COLOR},
        {"INVSRCCOLOR", D3DBLEND_INVSRCCOLOR, GL_ONE_MINUS_SRC_COLOR},
        {"SRCALPHA", D3DBLEND_SRCALPHA, GL_SRC_ALPHA},
        {"INVSRCALPHA", D3DBLEND_INVSRCALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {"DESTALPHA", D3DBLEND_DESTALPHA, GL_DST_ALPHA},
        {"INVDESTALPHA", D3DBLEND_INVDESTALPHA, GL_ONE_MINUS_DST_ALPHA},
        {"DESTCOLOR", D3DBLEND_DESTCOLOR, GL_DST_COLOR},
        {"INVDESTCOLOR", D3DBLEND_INVDESTCOLOR, GL_ONE_MINUS_DST_COLOR},
        {"unknown (SRCALPHASAT) falls back to ONE", 11, GL_ONE},
    };
    for (const EnumCase& c : cases)
        EXPECT_EQ(d3d9::BlendFactor(c.value), c.expected) << c.name;
}

// Both APIs list the comparisons in the same order, D3D from 1 and GL from 0x0200. Plain offset
// arithmetic would turn 0 into 0x01FF, which is no GL comparison; the last row rules that out.
TEST(D3D9UtilTest, ComparisonFunctions) {
    const EnumCase cases[] = {
        {"NEVER", D3DCMP_NEVER, GL_NEVER},
        {"LESS", D3DCMP_LESS, GL_LESS},
        {"EQUAL", D3DCMP_EQUAL, GL_EQUAL},
        {"LESSEQUAL", D3DCMP_LESSEQUAL, GL_LEQUAL},
        {"GREATER", D3DCMP_GREATER, GL_GREATER},
        {"NOTEQUAL", D3DCMP_NOTEQUAL, GL_NOTEQUAL},
        {"GREATEREQUAL", D3DCMP_GREATEREQUAL, GL_GEQUAL},
        {"ALWAYS", D3DCMP_ALWAYS, GL_ALWAYS},
        {"unknown (0) falls back to ALWAYS", 0, GL_ALWAYS},
    };
    for (const EnumCase& c : cases)
        EXPECT_EQ(d3d9::CompareFunction(c.value), c.expected) << c.name;
}

TEST(D3D9UtilTest, TextureAddressingAndFilters) {
    const EnumCase wraps[] = {
        {"WRAP", D3DTADDRESS_WRAP, GL_REPEAT},
        {"MIRROR", D3DTADDRESS_MIRROR, GL_MIRRORED_REPEAT},
        {"CLAMP is to the edge texel", D3DTADDRESS_CLAMP, GL_CLAMP_TO_EDGE},
        {"BORDER", D3DTADDRESS_BORDER, GL_CLAMP_TO_BORDER},
        {"unknown (MIRRORONCE) falls back to WRAP", 5, GL_REPEAT},
    };
    for (const EnumCase& c : wraps)
        EXPECT_EQ(d3d9::TextureWrap(c.value), c.expected) << c.name;
    // NONE and POINT share GL_NEAREST, so the mapping cannot be reversed.
    const EnumCase filters[] = {
        {"NONE", D3DTEXF_NONE, GL_NEAREST},
        {"POINT", D3DTEXF_POINT, GL_NEAREST},
        {"LINEAR", D3DTEXF_LINEAR, GL_LINEAR},
        {"unknown (ANISOTROPIC) falls back to POINT", 3, GL_NEAREST},
    };
    for (const EnumCase& c : filters)
        EXPECT_EQ(d3d9::TextureFilter(c.value), c.expected) << c.name;
}

// Stage 0 reads the texture (TEXTURE) and the diffuse colour (CURRENT, the default argument 2).
TEST(D3D9UtilTest, TextureStageOperations) {
    // Short names keep the expected rows readable. CURRENT and DIFFUSE arguments are both expected
    // as kDiffuse.
    constexpr GLenum kTex = GL_TEXTURE, kDiffuse = GL_PRIMARY_COLOR;
    constexpr GLenum kColor = GL_SRC_COLOR, kAlpha = GL_SRC_ALPHA;
    // The alpha flag picks which half of the stage is asked for, colour or alpha. The expected
    // braces follow the order mode, two sources, two operands, scale.
    struct Case {
        const char* name;
        DWORD op, arg1, arg2;
        bool alpha;
        d3d9::StageCombine expected;
    };
    // Flags ORed onto an argument change its operand and leave its source alone. TEXTURE with
    // COMPLEMENT still reads kTex, but through GL_ONE_MINUS_SRC_COLOR, or GL_ONE_MINUS_SRC_ALPHA
    // on the alpha half. ALPHAREPLICATE gives kAlpha even on the colour half.
    const Case cases[] = {
        {"DISABLE passes the diffuse colour on",
         D3DTOP_DISABLE,
         D3DTA_TEXTURE,
         D3DTA_CURRENT,
         false,
         {GL_REPLACE, {kDiffuse, kDiffuse}, {kColor, kColor}, 1.0f}},
        {"SELECTARG1",
         D3DTOP_SELECTARG1,
         D3DTA_TEXTURE,
         D3DTA_CURRENT,
         false,
         {GL_REPLACE, {kTex, kDiffuse}, {kColor, kColor}, 1.0f}},
        {"SELECTARG2",
         D3DTOP_SELECTARG2,
         D3DTA_TEXTURE,
         D3DTA_CURRENT,
         false,
         {GL_REPLACE, {kDiffuse, kDiffuse}, {kColor, kColor}, 1.0f}},
        {"MODULATE",
         D3DTOP_MODULATE,
         D3DTA_TEXTURE,
         D3DTA_CURRENT,
         false,
         {GL_MODULATE, {kTex, kDiffuse}, {kColor, kColor}, 1.0f}},
        {"MODULATE2X doubles the product",
         D3DTOP_MODULATE2X,
         D3DTA_TEXTURE,
         D3DTA_CURRENT,
         false,
         {GL_MODULATE, {kTex, kDiffuse}, {kColor, kColor}, 2.0f}},
        {"MODULATE4X",
         D3DTOP_MODULATE4X,
         D3DTA_TEXTURE,
         D3DTA_CURRENT,
         false,
         {GL_MODULATE, {kTex, kDiffuse}, {kColor, kColor}, 4.0f}},
        {"ADD",
         D3DTOP_ADD,
         D3DTA_TEXTURE,
         D3DTA_CURRENT,
         false,
         {GL_ADD, {kTex, kDiffuse}, {kColor, kColor}, 1.0f}},
        {"ADDSIGNED",
         D3DTOP_ADDSIGNED,
         D3DTA_TEXTURE,
         D3DTA_CURRENT,
         false,
         {GL_ADD_SIGNED, {kTex, kDiffuse}, {kColor, kColor}, 1.0f}},
        {"SUBTRACT",
         D3DTOP_SUBTRACT,
         D3DTA_TEXTURE,
         D3DTA_CURRENT,
         false,
         {GL_SUBTRACT, {kTex, kDiffuse}, {kColor, kColor}, 1.0f}},
        {"unknown (ADDSIGNED2X) falls back to MODULATE",
         9,
         D3DTA_TEXTURE,
         D3DTA_CURRENT,
         false,
         {GL_MODULATE, {kTex, kDiffuse}, {kColor, kColor}, 1.0f}},
        {"alpha half reads alpha",
         D3DTOP_MODULATE2X,
         D3DTA_TEXTURE,
         D3DTA_DIFFUSE,
         true,
         {GL_MODULATE, {kTex, kDiffuse}, {kAlpha, kAlpha}, 2.0f}},
        {"DISABLE on the alpha half passes the diffuse alpha on",
         D3DTOP_DISABLE,
         D3DTA_TEXTURE,
         D3DTA_CURRENT,
         true,
         {GL_REPLACE, {kDiffuse, kDiffuse}, {kAlpha, kAlpha}, 1.0f}},
        {"complement and alpha replicate",
         D3DTOP_MODULATE,
         D3DTA_TEXTURE | D3DTA_COMPLEMENT,
         D3DTA_CURRENT | D3DTA_ALPHAREPLICATE,
         false,
         {GL_MODULATE, {kTex, kDiffuse}, {GL_ONE_MINUS_SRC_COLOR, kAlpha}, 1.0f}},
        {"complement on the alpha half",
         D3DTOP_SELECTARG1,
         D3DTA_TEXTURE | D3DTA_COMPLEMENT,
         D3DTA_CURRENT,
         true,
         {GL_REPLACE, {kTex, kDiffuse}, {GL_ONE_MINUS_SRC_ALPHA, kAlpha}, 1.0f}},
    };
    for (const Case& c : cases) {
        d3d9::StageCombine got = d3d9::CombineFor(c.op, c.arg1, c.arg2, c.alpha);
        EXPECT_EQ(got.mode, c.expected.mode) << c.name;
        // GL_REPLACE reads slot 0 alone, so the selected input has to land there: SELECTARG2
        // expects the diffuse source in slot 0, not slot 1.
        EXPECT_EQ(got.source[0], c.expected.source[0]) << c.name;
        EXPECT_EQ(got.operand[0], c.expected.operand[0]) << c.name;
        // The 2X and 4X operations have no GL mode of their own; they are GL_MODULATE with a scale
        // of 2 or 4.
        EXPECT_EQ(got.scale, c.expected.scale) << c.name;
        // Argument 2 matters only where the mode combines two inputs.
        if (got.mode == GL_REPLACE) continue;
        // For SUBTRACT the slots must not be swapped, since GL computes the first input minus the
        // second.
        EXPECT_EQ(got.source[1], c.expected.source[1]) << c.name;
        EXPECT_EQ(got.operand[1], c.expected.operand[1]) << c.name;
    }
}

TEST(D3D9UtilTest, PrimitiveModesAndVertexCounts) {
    struct Case {
        const char* name;
        D3DPRIMITIVETYPE type;
        GLenum mode;
        UINT vertices; // for 5 primitives
    };
    // For 5 primitives the lists need 5 × 1, 5 × 2 and 5 × 3 vertices. A line strip shares end
    // points, giving 5 + 1 = 6, and triangle strips and fans need 5 + 2 = 7. The values 0 and 7
    // lie just outside the range of primitive types.
    const Case cases[] = {
        {"POINTLIST", D3DPT_POINTLIST, GL_POINTS, 5},
        {"LINELIST", D3DPT_LINELIST, GL_LINES, 10},
        {"LINESTRIP", D3DPT_LINESTRIP, GL_LINE_STRIP, 6},
        {"TRIANGLELIST", D3DPT_TRIANGLELIST, GL_TRIANGLES, 15},
        {"TRIANGLESTRIP", D3DPT_TRIANGLESTRIP, GL_TRIANGLE_STRIP, 7},
        {"TRIANGLEFAN", D3DPT_TRIANGLEFAN, GL_TRIANGLE_FAN, 7},
        {"unknown (0) is not drawable", D3DPRIMITIVETYPE(0), GL_NONE, 0},
        {"unknown (7) is not drawable", D3DPRIMITIVETYPE(7), GL_NONE, 0},
    };
    for (const Case& c : cases) {
        // GL_NONE and GL_POINTS are both 0, so the mode alone cannot tell a refused type from a
        // point list. The vertex count of 0 does.
        EXPECT_EQ(d3d9::PrimitiveMode(c.type), c.mode) << c.name;
        EXPECT_EQ(d3d9::VertexCount(c.type, 5), c.vertices) << c.name;
    }
}

} // namespace
