// Vertex buffers: what they report of themselves.
#include <gtest/gtest.h>

#include "D3D9TestDevice.h"

namespace {

using namespace D3D9Testing;

using D3D9VertexBuffer = DeviceTest;

TEST_F(D3D9VertexBuffer, DescriptionIsWhatCreationAskedFor) {
    IDirect3DVertexBuffer9* made = nullptr;
    // Size is given in bytes, so five vertices are asked for as five times the vertex size, and
    // the description must return that same byte count.
    ASSERT_EQ(device->CreateVertexBuffer(5 * sizeof(TexturedVertex), D3DUSAGE_WRITEONLY,
                                         kTexturedFvf, D3DPOOL_MANAGED, &made, nullptr),
              D3D_OK);
    D3DVERTEXBUFFER_DESC desc{};
    ASSERT_EQ(made->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Type, DWORD(D3DRTYPE_VERTEXBUFFER));
    EXPECT_EQ(desc.Usage, DWORD(D3DUSAGE_WRITEONLY));
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(desc.Size, UINT(5 * sizeof(TexturedVertex)));
    EXPECT_EQ(desc.FVF, kTexturedFvf);
    // A null output pointer must be refused with an error code.
    EXPECT_EQ(made->GetDesc(nullptr), D3DERR_INVALIDCALL);
    // Creation handed the test a reference, which it gives back here.
    made->Release();
}

} // namespace
