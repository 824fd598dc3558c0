/*
 * Keeps two parallel arrays, sizes and running offsets, that locate each member inside the
 * archive, and a separate map from name to index. The arrays belong to one directory and come from
 * the file given to its constructor; the map is shared, as it depends only on the fixed names.
 * ArcInStream takes an index from Find and then reads both arrays with it.
 */
#include "game/app/data/ArcDirectory.h"

#include "framework/core/ErrorCallback.h"
#include "framework/core/FileInStream.h"
#include "game/app/data/LittleEndian.h"

namespace Qor {

namespace {

constexpr wchar_t kDamagedText[] = L"data.datが破損しています。";
// Member offsets go to the i32 seeks of the file stream.
constexpr uint64_t kMaxArchiveBytes = uint64_t(1) << 31;

} // namespace

ArcDirectory& ArcDirectory::GetInstance() {
    static ArcDirectory directory(L"data.dat");
    return directory;
}

const wchar_t* ArcDirectory::MemberName(int index) {
    return index >= 0 && index < kArcMemberCount ? kArcMemberNames[index] : nullptr;
}

bool ArcDirectory::ReadTable(Vesk::InStream& in, uint32_t (&size)[kArcMemberCount]) {
    for (uint32_t& s : size)
        s = 0;
    uint64_t fileSize = in.GetSize();
    uint8_t table[kArcTableBytes];
    // The table alone takes 464 bytes, which is also the whole file when each member is empty.
    if (fileSize < kArcTableBytes || fileSize >= kMaxArchiveBytes) return false;
    if (in.Read(table, kArcTableBytes) != kArcTableBytes) return false;
    // The 64-bit total holds even 116 sizes of the largest 32-bit value, so an oversized table
    // cannot wrap past the test.
    uint64_t end = kArcTableBytes;
    for (int i = 0; i < kArcMemberCount; ++i)
        end += LoadLe32(table + 4 * i);
    if (end > fileSize) return false;
    for (int i = 0; i < kArcMemberCount; ++i)
        size[i] = LoadLe32(table + 4 * i);
    return true;
}

ArcDirectory::ArcDirectory(const wchar_t* path)
    : sizes(Vesk::MakeArray<uint32_t>(kArcMemberCount)),
      offsets(Vesk::MakeArray<uint32_t>(kArcMemberCount)) {
    uint32_t size[kArcMemberCount] = {};
    {
        Vesk::FileInStream file(path);
        if (!file.IsOpen())
            Vesk::ReportLastError();
        else if (!ReadTable(file, size))
            Vesk::ErrorCallback(kDamagedText);
    }
    // After a failed read the sizes are all 0 and every offset stays at 464.
    uint32_t offset = kArcTableBytes;
    for (int i = 0; i < kArcMemberCount; ++i) {
        sizes[i] = size[i];
        offsets[i] = offset;
        offset += size[i];
    }
}

// The names are those of every archive: one map for the process, never destroyed, so that a
// lookup at exit still finds it.
const ArcDirectory::NameMap& ArcDirectory::names() {
    static const NameMap* map = [] {
        auto* m = new NameMap();
        for (int i = 0; i < kArcMemberCount; ++i)
            m->emplace(kArcMemberNames[i], i);
        return m;
    }();
    return *map;
}

// The map's transparent std::less<> compares the view directly, without building a Name. The match
// is exact, case included.
int ArcDirectory::Find(const wchar_t* name) const {
    if (!name) return 0;
    auto it = names().find(std::wstring_view(name));
    return it == names().end() ? 0 : it->second;
}

} // namespace Qor
