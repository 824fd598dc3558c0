// Built without AddressSanitizer instrumentation in sanitizer builds: slot headers stay
// poisoned while the pool works on them, so that user code touching them is reported.
#include "PoolObjAllocatorBase.h"

#if KARVELLE_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace Vesk {

namespace {

#if KARVELLE_ASAN
void poison(const void* p, size_t n) {
    __asan_poison_memory_region(p, n);
}
void unpoison(const void* p, size_t n) {
    __asan_unpoison_memory_region(p, n);
}
#else
void poison(const void*, size_t) {}
void unpoison(const void*, size_t) {}
#endif

uint8_t* bytes(void* p) {
    return static_cast<uint8_t*>(p);
}
PoolSlot* slotAt(void* p) {
    return reinterpret_cast<PoolSlot*>(p);
}
void* payloadOf(PoolSlot* slot) {
    return bytes(slot) + Pool::kSlotHeaderBytes;
}

// The head and tail sentinels give every linked chunk two neighbours, so linking and unlinking
// need no null tests.
void linkFront(PoolChunk* head, PoolChunk* chunk) {
    chunk->prev = head;
    chunk->next = head->next;
    head->next->prev = chunk;
    head->next = chunk;
}

void unlinkChunk(PoolChunk* chunk) {
    chunk->prev->next = chunk->next;
    chunk->next->prev = chunk->prev;
}

} // namespace

// The payload is rounded up to 16 bytes: a request size of 40 gives 48-byte payloads and, with the
// 16-byte slot header, a stride of 64.
PoolObjAllocatorCore::PoolObjAllocatorCore(size_t requestBytes, uint32_t slotCount,
                                           ChunkAllocate allocateChunk, ChunkFree freeChunk)
    : requestBytes(requestBytes), slotBytes(Pool::RoundUp(requestBytes)), slotCount(slotCount),
      allocateChunk(allocateChunk), freeChunk(freeChunk) {
    partialHead.next = &partialTail;
    partialTail.prev = &partialHead;
    fullHead.next = &fullTail;
    fullTail.prev = &fullHead;
    // A failure here is not final: with no spare, allocate asks for a chunk again.
    spare = newChunk();
    spareCount = spare ? 1 : 0;
}

// Chunks are released even when slots in them are still in use, so no slot may outlive its pool.
PoolObjAllocatorCore::~PoolObjAllocatorCore() {
    Unregister();
    ReleaseSpare();
    while (partialHead.next != &partialTail) {
        PoolChunk* chunk = partialHead.next;
        unlinkChunk(chunk);
        releaseChunk(chunk);
    }
    while (fullHead.next != &fullTail) {
        PoolChunk* chunk = fullHead.next;
        unlinkChunk(chunk);
        releaseChunk(chunk);
    }
}

// A fresh chunk with slot 0 first on its free list and the rest chained behind it, last slot
// first. The slots stay poisoned until handed out; the chunk header does not, because the leak
// checker skips poisoned words and the header links the chunks.
PoolChunk* PoolObjAllocatorCore::newChunk() {
    void* memory = allocateChunk(chunkBytes());
    if (!memory) return nullptr;
    auto* chunk = static_cast<PoolChunk*>(memory);
    uint8_t* slots = bytes(memory) + Pool::kChunkHeaderBytes;
    PoolSlot* free = nullptr;
    // Runs from the last slot down to slot 1; with 4 slots it links 3, 2, 1, so the finished list
    // hands out 0, 1, 2, 3.
    for (uint32_t i = slotCount; i-- > 1;) {
        PoolSlot* slot = slotAt(slots + i * slotStride());
        *slot = {free, chunk};
        free = slot;
    }
    PoolSlot* first = slotAt(slots);
    *first = {free, chunk};
    *chunk = {nullptr, nullptr, first, slotCount};
    poison(slots, chunkBytes() - Pool::kChunkHeaderBytes);
    return chunk;
}

void PoolObjAllocatorCore::releaseChunk(PoolChunk* chunk) {
    // The memory goes back to an allocator that may write to it, so the poison must be lifted
    // first.
    unpoison(bytes(chunk) + Pool::kChunkHeaderBytes, chunkBytes() - Pool::kChunkHeaderBytes);
    freeChunk(chunk);
}

// Takes the first free slot of the first partial chunk. When no chunk is partial, a spare is used
// before a new chunk is requested.
void* PoolObjAllocatorCore::allocate(size_t n) {
    PoolChunk* chunk = partialHead.next;
    if (chunk == &partialTail) {
        chunk = spare;
        if (chunk) {
            // Must be read before linkFront, which overwrites the chunk's next link.
            spare = chunk->next;
            --spareCount;
        } else if (!(chunk = newChunk())) {
            return nullptr;
        }
        linkFront(&partialHead, chunk);
        partialCount = 1;
    }
    PoolSlot* slot = chunk->firstFree;
    chunk->firstFree = slot->nextFree;
    // A chunk leaves the partial list with its last free slot, so the head of that list can serve
    // a request without a search.
    if (--chunk->freeCount == 0) {
        unlinkChunk(chunk);
        linkFront(&fullHead, chunk);
        --partialCount;
    }
    // Only the n requested bytes are opened: 40 bytes in a 48-byte slot leave the last 8 poisoned,
    // so a small overrun is reported in sanitizer builds.
    unpoison(payloadOf(slot), n);
    return payloadOf(slot);
}

void PoolObjAllocatorCore::Free(void* p, PoolChunk* chunk) {
    PoolSlot* slot = slotAt(p);
    poison(payloadOf(slot), slotBytes);
    slot->nextFree = chunk->firstFree;
    chunk->firstFree = slot;
    // The chunk was full and now has one free slot. It cannot be wholly free as well, since a
    // chunk has at least two slots, hence the early return.
    if (chunk->freeCount++ == 0) {
        unlinkChunk(chunk);
        linkFront(&partialHead, chunk);
        ++partialCount;
        return;
    }
    if (chunk->freeCount < slotCount) return;
    unlinkChunk(chunk);
    --partialCount;
    // Two spares absorb allocation swinging around a chunk boundary; a third free chunk goes
    // straight back.
    if (spareCount == 2) {
        releaseChunk(chunk);
        return;
    }
    chunk->next = spare;
    spare = chunk;
    ++spareCount;
}

void PoolObjAllocatorCore::ReleaseSpare() {
    while (spare) {
        PoolChunk* chunk = spare;
        spare = chunk->next;
        releaseChunk(chunk);
    }
    spareCount = 0;
}

void* PoolObjAllocatorCore::AllocateFront(size_t n) {
    if (n <= slotBytes) return allocate(n);
    // Keeps the header addition below from overflowing.
    if (n > SIZE_MAX / 2) return nullptr;
    void* memory = allocateChunk(n + Pool::kSlotHeaderBytes);
    if (!memory) return nullptr;
    *slotAt(memory) = {nullptr, nullptr};
    poison(memory, Pool::kSlotHeaderBytes);
    return payloadOf(slotAt(memory));
}

void PoolObjAllocatorCore::FreeFront(void* p) {
    if (!p) return;
    PoolSlot* slot = slotAt(bytes(p) - Pool::kSlotHeaderBytes);
    // The recorded chunk tells the two kinds of block apart: null marks one taken directly from
    // the chunk allocator, which must be returned from its header, not from the payload.
    if (slot->chunk) {
        Free(slot, slot->chunk);
        return;
    }
    unpoison(slot, Pool::kSlotHeaderBytes);
    freeChunk(slot);
}

// Walks the list, as no running count of full chunks is kept.
uint32_t PoolObjAllocatorCore::FullCount() const {
    uint32_t count = 0;
    for (const PoolChunk* c = fullHead.next; c != &fullTail; c = c->next)
        ++count;
    return count;
}

} // namespace Vesk
