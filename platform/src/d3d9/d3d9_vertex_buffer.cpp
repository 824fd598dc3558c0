/*
 * Holds vertex data in one heap block that is allocated once and keeps its address. Lock checks
 * the range and returns a pointer into the block, and Unlock only clears the flag that refuses a
 * second lock. Buffers in D3DPOOL_DEFAULT are also counted in a shared counter until their public
 * release or destruction.
 */
#include "d3d9_vertex_buffer.h"

namespace d3d9 {

// The trailing parentheses after new zero the memory, so bytes never written read as 0.
VertexBuffer::VertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, PoolCounter counter)
    : data(new unsigned char[length]()), length(length), usage(usage), fvf(fvf), pool(pool),
      defaultPool(pool == D3DPOOL_DEFAULT ? std::move(counter) : nullptr) {
    if (defaultPool) ++*defaultPool;
}

VertexBuffer::~VertexBuffer() {
    if (defaultPool && !released) --*defaultPool;
}

// The program let go of it: Reset no longer waits for it, even while it stays bound.
void VertexBuffer::OnPublicRelease() {
    if (defaultPool && !released) --*defaultPool;
    released = true;
}

// Size 0 locks the rest of the buffer from the offset.
HRESULT VertexBuffer::Lock(UINT offset, UINT size, void** out, DWORD) {
    if (!out)
        return Fail("d3d9", "IDirect3DVertexBuffer9::Lock", "no output pointer",
                    D3DERR_INVALIDCALL);
    *out = nullptr;
    if (locked)
        return Fail("d3d9", "IDirect3DVertexBuffer9::Lock", "already locked", D3DERR_INVALIDCALL);
    // The sum is taken in 64 bits: in 32 bits, offset 16 with size 0xFFFFFFFF would wrap to 15 and
    // pass.
    if (offset > length || uint64_t(offset) + size > length)
        return Fail("d3d9", "IDirect3DVertexBuffer9::Lock", "range outside the buffer",
                    D3DERR_INVALIDCALL);
    locked = true;
    *out = data.get() + offset;
    return D3D_OK;
}

HRESULT VertexBuffer::Unlock() {
    if (!locked)
        return Fail("d3d9", "IDirect3DVertexBuffer9::Unlock", "not locked", D3DERR_INVALIDCALL);
    locked = false;
    return D3D_OK;
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (!desc)
        return Fail("d3d9", "IDirect3DVertexBuffer9::GetDesc", "no output", D3DERR_INVALIDCALL);
    *desc = D3DVERTEXBUFFER_DESC{D3DFMT_UNKNOWN, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf};
    return D3D_OK;
}

} // namespace d3d9
