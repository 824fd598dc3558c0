/*
 * Presents one archive member as a stream of its own, starting at position 0. The constructors
 * pick an index, and place copies the member's bounds and moves the file there. From then on the
 * file stands at offset + position, which Read and Seek must both preserve. The scramble is one
 * fixed byte, so reading can begin anywhere in the member.
 */
#include "game/app/data/ArcInStream.h"

#include <vector>

#include "framework/core/AllocatorForSTL.h"
#include "game/app/data/AtomicFileOutStream.h"
#include "game/app/saves/ScoreData.h"

namespace Qor {

ArcInStream::ArcInStream(const wchar_t* name) : file(L"data.dat") {
    ArcDirectory& directory = ArcDirectory::GetInstance();
    place(directory, directory.Find(name));
}

ArcInStream::ArcInStream(const wchar_t* path, const ArcDirectory& directory, int index)
    : file(path) {
    // An index out of range falls back to member 0, as an unknown name does.
    place(directory, index >= 0 && index < kArcMemberCount ? index : 0);
}

void ArcInStream::place(const ArcDirectory& directory, int index) {
    offset = directory.GetOffset(index);
    size = directory.GetSize(index);
    // A vanished archive is reported by the first read. One that no longer holds the member
    // (replaced since the directory was built) gives an empty member, never other bytes.
    if (file.IsOpen() && !file.Seek(int32_t(offset), Vesk::kSeekBegin))
        size = 0;
    else if (file.IsOpen() && file.GetSize() - offset < size)
        size = 0;
}

uint32_t ArcInStream::Read(void* buffer, uint32_t count) {
    // With a size of 10 and a position of 8, a request for 5 bytes becomes 2.
    if (count > size - position) count = size - position;
    if (count == 0) return 0;
    uint32_t got = file.Read(buffer, count);
    auto* bytes = static_cast<uint8_t*>(buffer);
    for (uint32_t i = 0; i < got; ++i)
        bytes[i] ^= kArcScrambleByte;
    // Counts only delivered bytes, so a short read keeps position in step with the file.
    position += got;
    return got;
}

bool ArcInStream::Seek(int32_t offsetInMember, int origin) {
    uint32_t target;
    if (!Vesk::SeekTarget(position, size, offsetInMember, origin, target)) return false;
    // The position changes only after the file has moved, so a refused seek leaves it as it was.
    if (!file.Seek(int32_t(offset + target), Vesk::kSeekBegin)) return false;
    position = target;
    return true;
}

void CopyScenarioText(const wchar_t* member, const wchar_t* path) {
    if (FileExists(path)) return;
    ArcInStream in(member);
    std::vector<uint8_t, Vesk::AllocatorForSTL<uint8_t>> bytes(in.GetSize());
    // The whole member is in memory before the output is created, so a short read leaves nothing
    // at path.
    if (in.Read(bytes.data(), uint32_t(bytes.size())) != bytes.size()) return;
    AtomicFileOutStream out(path);
    out.Write(bytes.data(), uint32_t(bytes.size()));
    out.Commit();
}

} // namespace Qor
