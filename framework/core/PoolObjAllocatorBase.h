// Pools of equal slots in chunks of N, the chunks taken from an allocator A: constant-time
// allocation and release, at most two wholly free chunks kept between clean-ups.
#pragma once

#include <cstddef>
#include <cstdint>

#include "PoolAllocatorManager.h"

namespace Vesk {

struct PoolSlot;

// Chunk header; the slots follow it.
struct PoolChunk {
    PoolChunk* next;
    PoolChunk* prev;
    PoolSlot* firstFree;
    uint32_t freeCount;
};

// Slot header; the payload follows it. A block handed out past a pool (too large for a slot)
// carries the same header with chunk null.
struct PoolSlot {
    PoolSlot* nextFree;
    PoolChunk* chunk;
};

namespace Pool {
constexpr size_t kAlignment = 16;
constexpr size_t RoundUp(size_t n) {
    return (n + kAlignment - 1) & ~(kAlignment - 1);
}
constexpr size_t kChunkHeaderBytes = RoundUp(sizeof(PoolChunk));
constexpr size_t kSlotHeaderBytes = RoundUp(sizeof(PoolSlot));
static_assert(kSlotHeaderBytes == sizeof(PoolSlot));
} // namespace Pool

// The code shared by every slot size and chunk length.
class PoolObjAllocatorCore : public PoolAllocatorManager {
public:
    // One slot's payload; null when A has no memory for a new chunk.
    void* Allocate() { return allocate(requestBytes); }
    // slot is the slot header; chunk the chunk it records.
    void Free(void* slot, PoolChunk* chunk);
    void ReleaseSpare() override;

    // The static fronts: n up to SlotBytes() takes a slot, larger n a block of its own from A.
    void* AllocateFront(size_t n);
    void FreeFront(void* p);

    size_t SlotBytes() const { return slotBytes; }
    uint32_t PartialCount() const { return partialCount; }
    uint32_t SpareCount() const { return spareCount; }
    uint32_t FullCount() const;

protected:
    using ChunkAllocate = void* (*)(size_t);
    using ChunkFree = void (*)(void*);

    // Takes the first chunk at once; it starts as the only spare.
    PoolObjAllocatorCore(size_t requestBytes, uint32_t slotCount, ChunkAllocate allocateChunk,
                         ChunkFree freeChunk);
    ~PoolObjAllocatorCore();

private:
    void* allocate(size_t n);
    PoolChunk* newChunk();
    void releaseChunk(PoolChunk* chunk);
    size_t chunkBytes() const { return Pool::kChunkHeaderBytes + slotCount * slotStride(); }
    size_t slotStride() const { return Pool::kSlotHeaderBytes + slotBytes; }

    PoolChunk* spare = nullptr; // singly linked through next
    PoolChunk partialHead{};
    PoolChunk partialTail{};
    PoolChunk fullHead{};
    PoolChunk fullTail{};
    uint32_t partialCount = 0;
    uint32_t spareCount = 0;
    size_t requestBytes;
    size_t slotBytes;
    uint32_t slotCount;
    ChunkAllocate allocateChunk;
    ChunkFree freeChunk;
};

template <size_t S, uint32_t N, class A> class PoolObjAllocatorBase : public PoolObjAllocatorCore {
public:
    // Slots are 16-aligned, so a payload is S rounded up to 16.
    static constexpr size_t kSlotBytes = Pool::RoundUp(S);
    static constexpr size_t kChunkBytes =
        Pool::kChunkHeaderBytes + N * (Pool::kSlotHeaderBytes + kSlotBytes);
    static_assert(S > 0 && N >= 2);

protected:
    PoolObjAllocatorBase() : PoolObjAllocatorCore(S, N, &A::Allocate, &A::Free) {}
    ~PoolObjAllocatorBase() { Unregister(); }
};

} // namespace Vesk
