/*
 * Turns the size table at the head of the archive into an offset and a size for each member, and
 * finds a member's index by name. The constructor drives the work: it opens the file, has
 * ReadTable fill a local array, adds the sizes up into offsets and then builds the name map. A
 * failure on the way is reported and leaves the sizes at zero, so construction completes either
 * way. Find gives the index that selects an entry in both arrays.
 */
#include "ArcDirectory.h"

#include "framework/core/ErrorCallback.h"
#include "framework/core/FileInStream.h"
#include "game/app/LittleEndian.h"

namespace Qor {

namespace {

// The position is the index: name i belongs to the i-th size in the archive's table, so reordering
// names ties them to other members' bytes. A list shorter than kArcMemberCount would still compile
// and end in null pointers.
const wchar_t* const kMemberNames[kArcMemberCount] = {
    L"img/1ボス.png",
    L"img/2ボス.png",
    L"img/Barrier.png",
    L"img/Marker.png",
    L"img/music.png",
    L"img/SlowEffect.png",
    L"img/SpinSpin.png",
    L"img/アイテム.png",
    L"img/オプション.png",
    L"img/カボチャ.png",
    L"img/クリスタル.png",
    L"img/コンフィグ.png",
    L"img/サブショット.png",
    L"img/サブショットホーミング.png",
    L"img/サブショットレーザー.png",
    L"img/ショット.png",
    L"img/スタッフロール.png",
    L"img/スタッフロール背景.png",
    L"img/ダークマター.png",
    L"img/ダークマター大.png",
    L"img/タイトル1.png",
    L"img/タイトル2.png",
    L"img/ダイヤ.png",
    L"img/とげとげ.png",
    L"img/ナイフ.png",
    L"img/ナイフ2.png",
    L"img/フレーム.png",
    L"img/フレーム数字.png",
    L"img/フレーム文字.png",
    L"img/ボム1.png",
    L"img/ボム2.png",
    L"img/ライフゲージ.png",
    L"img/ラスボス.png",
    L"img/リザルト.png",
    L"img/リザルト数字.png",
    L"img/リング.png",
    L"img/レーザー.png",
    L"img/羽眼.png",
    L"img/雲.png",
    L"img/円.png",
    L"img/炎.png",
    L"img/眼.png",
    L"img/強化ショット.png",
    L"img/五芒星.png",
    L"img/光エフェクト.png",
    L"img/細玉.png",
    L"img/紫.png",
    L"img/自機.png",
    L"img/小玉.png",
    L"img/色玉.png",
    L"img/大玉.png",
    L"img/弾丸.png",
    L"img/中玉.png",
    L"img/敵死亡.png",
    L"img/入力文字.png",
    L"img/発生エフェクト.png",
    L"img/文字セット.png",
    L"img/文字セット2.png",
    L"img/米弾.png",
    L"img/魔法陣.png",
    L"img/夢アイテム.png",
    L"img/夢ゲージ.png",
    L"img/夢背景.png",
    L"img/夜空.png",
    L"img/緑背景.png",
    L"img/六芒星.png",
    L"img/サブショット赤.png",
    L"sound/覚(ED).ogg",
    L"sound/始(1面道中).ogg",
    L"sound/触(1面ボス).ogg",
    L"sound/蝕(タイトル).ogg",
    L"sound/追(2面道中).ogg",
    L"sound/理(3面道中).ogg",
    L"sound/惑(2面ボス).ogg",
    L"sound/謳(3面ボス).ogg",
    L"sound/barriar.wav",
    L"sound/barriarBreak.wav",
    L"sound/barriarEnd.wav",
    L"sound/bomb1.wav",
    L"sound/bomb2.wav",
    L"sound/bomb3.wav",
    L"sound/cancel.wav",
    L"sound/graze.wav",
    L"sound/item.wav",
    L"sound/ok.wav",
    L"sound/pdead.wav",
    L"sound/power10.wav",
    L"sound/power11.wav",
    L"sound/pshot.wav",
    L"sound/shot01.wav",
    L"sound/shot02.wav",
    L"sound/shot03.wav",
    L"sound/shot04.wav",
    L"sound/shot05.wav",
    L"sound/shot06.wav",
    L"sound/shot07.wav",
    L"sound/shot08.wav",
    L"sound/shot09.wav",
    L"sound/shot10.wav",
    L"sound/shot11.wav",
    L"sound/shot12.wav",
    L"sound/shot13.wav",
    L"sound/shot14.wav",
    L"sound/shot15.wav",
    L"sound/shot16.wav",
    L"sound/vanish.wav",
    L"text/01：登場人物.txt",
    L"text/02：Stage1.txt",
    L"text/03：Stage2.txt",
    L"text/04：Stage3.txt",
    L"text/BADEND.txt",
    L"text/GOODEND.txt",
    L"img/眼2.png",
    L"img/渦.png",
    L"img/魔方陣背景.png",
    L"img/魔方陣背景2.png",
};

constexpr wchar_t kDamagedText[] = L"data.datが破損しています。";
// Member offsets go to the i32 seeks of the file stream.
constexpr uint64_t kMaxArchiveBytes = uint64_t(1) << 31;

} // namespace

// The relative path is resolved against the current directory at the first call. Later calls
// return the same object, even when that load failed.
ArcDirectory& ArcDirectory::GetInstance() {
    static ArcDirectory directory(L"data.dat");
    return directory;
}

const wchar_t* ArcDirectory::MemberName(int index) {
    return index >= 0 && index < kArcMemberCount ? kMemberNames[index] : nullptr;
}

// Zeroes size first and fills it only after every check has passed, so a false return never leaves
// a partly filled table.
bool ArcDirectory::ReadTable(Vesk::InStream& in, uint32_t (&size)[kArcMemberCount]) {
    for (uint32_t& s : size)
        s = 0;
    uint64_t fileSize = in.GetSize();
    uint8_t table[kArcTableBytes];
    if (fileSize < kArcTableBytes || fileSize >= kMaxArchiveBytes) return false;
    if (in.Read(table, kArcTableBytes) != kArcTableBytes) return false;
    // Summed in 64 bits: in 32 bits two sizes of 0x80000000 would wrap to 0 and pass the test
    // below. Bytes after the last member are accepted; a file of 1000 bytes may hold members of up
    // to 536 in total.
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
    // Members follow the table without gaps: sizes 10, 0 and 5 give offsets 464, 474 and 474. The
    // sum cannot overflow, since ReadTable accepts only totals below 2^31.
    uint32_t offset = kArcTableBytes;
    for (int i = 0; i < kArcMemberCount; ++i) {
        sizes[i] = size[i];
        offsets[i] = offset;
        offset += size[i];
    }
    for (int i = 0; i < kArcMemberCount; ++i)
        names.emplace(kMemberNames[i], i);
}

// A null or unknown name gives 0, which is also the first member's index, so the result alone does
// not show a miss.
int ArcDirectory::Find(const wchar_t* name) const {
    if (!name) return 0;
    auto it = names.find(std::wstring_view(name));
    return it == names.end() ? 0 : it->second;
}

} // namespace Qor
