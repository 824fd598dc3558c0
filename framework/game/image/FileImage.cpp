/*
 * Connects picture handles to shared textures by name. The constructor searches a cache of weak
 * handles, then reuses a live match or loads a new texture and records it. Once nothing holds a
 * texture its entry no longer locks, and the next handle for that name loads it again.
 */
#include "FileImage.h"

#include <list>

#include "ImageSource.h"

namespace Vesk::Game {
namespace {

// Weak handles in creation order: the cache never keeps a texture alive. Dead entries are
// dropped by the lookups that pass them.
std::list<WeakPtr<FileImage::FileImageImpl>>& imageCache() {
    static std::list<WeakPtr<FileImage::FileImageImpl>> cache;
    return cache;
}

} // namespace

// The base is built before the name member, so it gets a stream opened from the parameter;
// GetStream uses the member later.
FileImage::FileImageImpl::FileImageImpl(const std::wstring& name)
    : StreamImage(ImageSource(name)), name(name) {}

Ptr<InStream> FileImage::FileImageImpl::GetStream() {
    return ImageSource(name);
}

FileImage::FileImage(const wchar_t* memberName) {
    std::wstring name(memberName ? memberName : L"");
    auto& cache = imageCache();
    for (auto it = cache.begin(); it != cache.end();) {
        // A strong handle, so the texture cannot die between the check and the reuse.
        Ptr<FileImageImpl> live = it->Lock();
        if (!live) {
            it = cache.erase(it);
            continue;
        }
        if (live->name == name) {
            impl = std::move(live);
            return;
        }
        ++it;
    }
    impl = MakePtr<FileImageImpl>(name);
    cache.push_back(WeakPtr<FileImageImpl>(impl));
}

void FileImage::DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices,
                             D3DPRIMITIVETYPE type, uint32_t count) {
    if (impl->loaded) impl->DrawVertices(accepter, vertices, type, count);
}

void FileImage::DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices,
                               D3DPRIMITIVETYPE type, uint32_t count) {
    if (impl->loaded) impl->DrawVertices3D(accepter, vertices, type, count);
}

} // namespace Vesk::Game
