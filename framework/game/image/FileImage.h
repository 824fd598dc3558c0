// The handle drawing code holds for a picture member: every handle for one name shares one
// decoded texture while any of them lives.
#pragma once

#include <string>

#include "StreamImage.h"
#include "framework/core/PoolStaticAllocator.h"

namespace Vesk::Game {

class FileImage : public Image {
public:
    // The shared texture of one member name; its stream comes from ImageSource.
    class FileImageImpl : public StreamImage {
    public:
        explicit FileImageImpl(const std::wstring& name);
        Ptr<InStream> GetStream() override;

        std::wstring name;
    };

    // Names are compared whole and exactly.
    explicit FileImage(const wchar_t* name);
    uint32_t GetWidth() override { return impl->GetWidth(); }
    uint32_t GetHeight() override { return impl->GetHeight(); }
    // Nothing is drawn while the texture is not loaded.
    void DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices, D3DPRIMITIVETYPE type,
                      uint32_t count) override;
    void DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices, D3DPRIMITIVETYPE type,
                        uint32_t count) override;

    Ptr<FileImageImpl> impl;
};

} // namespace Vesk::Game

template <> struct Vesk::CounterAllocator<Vesk::Game::FileImage, 0> {
    using Type = Vesk::CounterPoolAllocator<Vesk::Game::FileImage>;
};
