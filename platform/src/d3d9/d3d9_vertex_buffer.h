// Vertex buffers: plain memory that the draw reads through client-side arrays.
#pragma once

#include <d3d9.h>

#include <memory>

#include "d3d9_com.h"
#include "d3d9_device.h"

namespace d3d9 {

class VertexBuffer final : public Resource<IDirect3DVertexBuffer9> {
public:
    VertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, PoolCounter defaultPool);
    ~VertexBuffer() override;

    HRESULT STDMETHODCALLTYPE Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Unlock() override;
    HRESULT STDMETHODCALLTYPE GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

    void OnPublicRelease() override;

    // Valid until the buffer is destroyed, as the block is never reallocated; it can be read
    // whether or not a lock is held.
    const unsigned char* Data() const { return data.get(); }
    UINT Length() const { return length; }

private:
    std::unique_ptr<unsigned char[]> data;
    UINT length;
    DWORD usage;
    DWORD fvf;
    D3DPOOL pool;
    // Null unless the pool is D3DPOOL_DEFAULT.
    PoolCounter defaultPool;
    // One lock at a time, whatever range it covers.
    bool locked = false;
    // Set when the count has been given back, so the destructor does not subtract again.
    bool released = false;
};

} // namespace d3d9
