/*
 * Plays a list of images by counting frame callbacks and forwards drawing to whichever image is
 * current. OnFrame alone moves the index and the tick count; both drawing methods read the index
 * through currentImage, so drawing leaves the timing alone.
 */
#include "AnimationImage.h"

#include <cassert>

namespace Vesk::Game {

// Without frames, or with an empty first image, the animation has no size and draws nothing.
AnimationImage::AnimationImage(const Array<AnimationImageInfo>& source)
    : FrameListener(1), frames(MakeArray(source.Get(), source.Count())) {
    assert(frames.Count() > 0 && frames[0].image);
    if (frames.Count() > 0 && frames[0].image) {
        width = frames[0].image->GetWidth();
        height = frames[0].image->GetHeight();
    }
}

AnimationImage::~AnimationImage() = default;

Image* AnimationImage::currentImage() const {
    return current < frames.Count() ? frames[current].image.Get() : nullptr;
}

void AnimationImage::DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices,
                                  D3DPRIMITIVETYPE type, uint32_t count) {
    if (Image* image = currentImage()) image->DrawVertices(accepter, vertices, type, count);
}

void AnimationImage::DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices,
                                    D3DPRIMITIVETYPE type, uint32_t count) {
    if (Image* image = currentImage()) image->DrawVertices3D(accepter, vertices, type, count);
}

void AnimationImage::OnFrame() {
    // With an empty list, frames[current] below would read out of range.
    if (frames.Count() == 0) return;
    ++tick;
    // With a duration of 3, calls one and two only count; the third clears the count and moves on.
    if (tick < frames[current].duration) return;
    tick = 0;
    if (++current == frames.Count()) current = 0;
}

} // namespace Vesk::Game
