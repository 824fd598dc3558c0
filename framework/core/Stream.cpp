/*
 * Turns an origin and a signed offset into an absolute position, writing target only on success.
 */
#include "Stream.h"

namespace Vesk {

bool SeekTarget(uint32_t position, uint32_t size, int32_t offset, int origin, uint32_t& target) {
    int64_t base;
    switch (origin) {
    case kSeekBegin:
        base = 0;
        break;
    case kSeekCurrent:
        base = position;
        break;
    case kSeekEnd:
        base = size;
        break;
    default:
        return false;
    }
    int64_t next = base + int64_t(offset);
    // From position 10, an offset of -20 gives -10, refused before the cast could wrap it.
    if (next < 0 || next > int64_t(size)) return false;
    target = uint32_t(next);
    return true;
}

} // namespace Vesk
