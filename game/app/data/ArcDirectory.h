// The directory of data.dat: the fixed member names and each member's offset and size.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "framework/core/Noncopyable.h"
#include "framework/core/Ptr.h"
#include "framework/core/AllocatorForSTL.h"
#include "framework/core/Stream.h"
#include "game/app/data/ArcFormat.h"

namespace Qor {

class ArcDirectory : public Vesk::Noncopyable {
public:
    // The directory of "data.dat" in the current directory, built on the first call.
    static ArcDirectory& GetInstance();

    // Builds the directory of the archive at path. A missing archive is reported with the
    // system's text, a damaged one with its own; either way every member is then empty.
    explicit ArcDirectory(const wchar_t* path);

    // The member index of name; 0 for a name that is not in the table.
    int Find(const wchar_t* name) const;
    uint32_t GetOffset(int index) const { return offsets[index]; }
    uint32_t GetSize(int index) const { return sizes[index]; }

    static const wchar_t* MemberName(int index);

    // Reads and checks the size table: false when the archive is shorter than its table or
    // its members. The sizes are left all 0 then.
    static bool ReadTable(Vesk::InStream& in, uint32_t (&size)[kArcMemberCount]);

private:
    using Name =
        std::basic_string<wchar_t, std::char_traits<wchar_t>, Vesk::AllocatorForSTL<wchar_t>>;
    using NameMap =
        std::map<Name, int, std::less<>, Vesk::AllocatorForSTL<std::pair<const Name, int>>>;

    static const NameMap& names();

    Vesk::Array<uint32_t> sizes;
    Vesk::Array<uint32_t> offsets;
};

} // namespace Qor
