// The periodic memory clean-up of the main loop.
#pragma once

namespace Vesk {

// Main thread only: gives wholly free pools of both heaps back to the page allocator, then every
// pool's spare chunks back to its heap.
void CollectMemory();

} // namespace Vesk
