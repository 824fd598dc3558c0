// Interlocked operations on 32-bit values, sequentially consistent like the system's.
#pragma once

#include "windef.h"

// Access right to wait on an object.
#define SYNCHRONIZE 0x00100000L

// Each returns the value after the operation.
inline LONG InterlockedIncrement(LONG volatile* target) {
    return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(LONG volatile* target) {
    return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST);
}
// These return the value before the operation.
inline LONG InterlockedExchangeAdd(LONG volatile* target, LONG value) {
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(LONG volatile* target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
// Stores exchange only when *target equals comparand.
inline LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand) {
    LONG seen = comparand;
    __atomic_compare_exchange_n(target, &seen, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return seen;
}
