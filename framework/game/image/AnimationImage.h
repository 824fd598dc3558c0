// A sequence of images, each shown for a number of frames, advancing once per frame by itself.
#pragma once

#include "Image.h"
#include "framework/core/Ptr.h"
#include "framework/game/FrameListener.h"

namespace Vesk::Game {

struct AnimationImageInfo {
    Ptr<Image> image;
    // Frames; 0 and 1 both show the image for one frame.
    uint32_t duration = 0;
};

// Advances while it exists, drawn or not; every handle to it sees the same frame.
class AnimationImage : public Image, public FrameListener {
public:
    // The frames are copied; the size is the first frame's.
    explicit AnimationImage(const Array<AnimationImageInfo>& frames);
    ~AnimationImage();
    uint32_t GetWidth() override { return width; }
    uint32_t GetHeight() override { return height; }
    void DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices, D3DPRIMITIVETYPE type,
                      uint32_t count) override;
    void DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices, D3DPRIMITIVETYPE type,
                        uint32_t count) override;
    void OnFrame() override;

    Array<AnimationImageInfo> frames;
    uint32_t current = 0;
    uint32_t tick = 0;
    uint32_t width = 0;
    uint32_t height = 0;

private:
    Image* currentImage() const;
};

} // namespace Vesk::Game
