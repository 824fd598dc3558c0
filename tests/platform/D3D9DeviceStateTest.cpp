// The state setters: what they keep, what they refuse, and that a value set again unchanged
// leaves nothing for the next draw to apply.
#include <gtest/gtest.h>

#include <functional>

#include "D3D9TestDevice.h"

namespace {

using namespace D3D9Testing;

class D3D9DeviceState : public DeviceTest {
protected:
    // A draw applies everything pending.
    void flush() {
        sprite(0, 0, 2, 2, 0, 0, 1, 1);
        ASSERT_FALSE(PlatformTest::StatePending(device));
    }
};

D3DMATRIX scaled(float s) {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = s;
    m._44 = 1.0f;
    return m;
}

struct SetterCase {
    const char* name;
    // Sets the state to the value it already has, then to another one.
    std::function<HRESULT(IDirect3DDevice9*)> same, changed;
};

// The values the device starts with (after the fixture's culling and lighting), set again.
const SetterCase kSetterCases[] = {
    {"render state",
     [](IDirect3DDevice9* d) { return d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE); },
     [](IDirect3DDevice9* d) { return d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA); }},
    {"sampler state",
     [](IDirect3DDevice9* d) { return d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT); },
     [](IDirect3DDevice9* d) { return d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR); }},
    {"texture stage state",
     [](IDirect3DDevice9* d) {
         return d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
     },
     [](IDirect3DDevice9* d) {
         return d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
     }},
    {"transform",
     [](IDirect3DDevice9* d) {
         D3DMATRIX m = scaled(1.0f);
         return d->SetTransform(D3DTS_VIEW, &m);
     },
     [](IDirect3DDevice9* d) {
         D3DMATRIX m = scaled(2.0f);
         return d->SetTransform(D3DTS_VIEW, &m);
     }},
    {"viewport",
     [](IDirect3DDevice9* d) {
         D3DVIEWPORT9 v{0, 0, kWidth, kHeight, 0.0f, 1.0f};
         return d->SetViewport(&v);
     },
     [](IDirect3DDevice9* d) {
         D3DVIEWPORT9 v{0, 0, kWidth / 2, kHeight, 0.0f, 1.0f};
         return d->SetViewport(&v);
     }},
};

TEST_F(D3D9DeviceState, UnchangedValuesLeaveNothingPending) {
    for (const SetterCase& c : kSetterCases) {
        flush();
        ASSERT_EQ(c.same(device), D3D_OK) << c.name;
        EXPECT_FALSE(PlatformTest::StatePending(device)) << c.name;
        ASSERT_EQ(c.changed(device), D3D_OK) << c.name;
        EXPECT_TRUE(PlatformTest::StatePending(device)) << c.name;
        flush();
        ASSERT_EQ(c.changed(device), D3D_OK) << c.name;
        EXPECT_FALSE(PlatformTest::StatePending(device)) << c.name << " set twice";
        ASSERT_EQ(c.same(device), D3D_OK) << c.name;
        EXPECT_TRUE(PlatformTest::StatePending(device)) << c.name << " set back";
    }
}

// Binding another texture, or none, is a change; binding the bound one again is not.
TEST_F(D3D9DeviceState, RebindingTheBoundTextureLeavesNothingPending) {
    IDirect3DTexture9* t = texture(1, 1, {0xFFFFFFFF});
    ASSERT_NE(t, nullptr);
    device->SetTexture(0, t);
    flush();
    device->SetTexture(0, t);
    EXPECT_FALSE(PlatformTest::StatePending(device));
    device->SetTexture(0, nullptr);
    EXPECT_TRUE(PlatformTest::StatePending(device));
    t->Release();
}

// Every sampler keeps its own states, from the device's defaults on.
TEST_F(D3D9DeviceState, SamplerStatesReadBackPerSampler) {
    DWORD value = 0;
    ASSERT_EQ(device->GetSamplerState(3, D3DSAMP_ADDRESSU, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(D3DTADDRESS_WRAP));
    ASSERT_EQ(device->GetSamplerState(3, D3DSAMP_MINFILTER, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(D3DTEXF_POINT));
    ASSERT_EQ(device->SetSamplerState(3, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP), D3D_OK);
    ASSERT_EQ(device->GetSamplerState(3, D3DSAMP_ADDRESSU, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(D3DTADDRESS_CLAMP));
    ASSERT_EQ(device->GetSamplerState(2, D3DSAMP_ADDRESSU, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(D3DTADDRESS_WRAP));
    EXPECT_EQ(device->GetSamplerState(8, D3DSAMP_ADDRESSU, &value), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->GetSamplerState(0, D3DSAMP_ADDRESSU, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetSamplerState(8, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP), D3DERR_INVALIDCALL);
}

} // namespace
