/*
 * Pairs the allocate and free routines of five small pools in one table, built on first use. Both
 * rows follow the order of kCapacity, so one ClassFor index selects a matching pair.
 */
#include "PoolStaticAllocator.h"

namespace Vesk {

const SmallObjectAllocatorTable& SmallObjectAllocatorTable::Get() {
    static const SmallObjectAllocatorTable table = {
        {&PoolStaticAllocator<8>::Allocate, &PoolStaticAllocator<16>::Allocate,
         &PoolStaticAllocator<24>::Allocate, &PoolStaticAllocator<32>::Allocate,
         &PoolStaticAllocator<40>::Allocate},
        {&PoolStaticAllocator<8>::Free, &PoolStaticAllocator<16>::Free,
         &PoolStaticAllocator<24>::Free, &PoolStaticAllocator<32>::Free,
         &PoolStaticAllocator<40>::Free}};
    return table;
}

} // namespace Vesk
