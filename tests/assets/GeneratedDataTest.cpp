// The generated data.dat and the member files beside it: every member present and readable at
// the size the game cuts it, the archive unpacking to the same bytes, and a second run of the
// generator giving the same archive.
#include <vorbis/vorbisfile.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <sstream>

#include "assets/Archive.h"
#include "assets/ArchiveFormat.h"
#include "tests/assets/MemberImage.h"

namespace fs = std::filesystem;

namespace Assets {
namespace {

// Checks the generator's output in three ways: the archive against the member files, each kind of
// member against the format and size limits it has to meet, and a second run against the first.
// The member index decides which checks apply, so the index ranges in the tests have to follow the
// order of the name table. ReadAll gives an empty buffer for a file it can't open, which is why
// the tests check the size before they index into the bytes.
Bytes ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The indices between hold other kinds: music at 67 to 74, effects at 75 to 105 and texts at 106
// to 111.
bool IsImage(int i) {
    return i <= 66 || i >= 112;
}
// A power of two has one bit set, so clearing the lowest bit leaves zero: 256 & 255 is 0, but 96 &
// 95 is 64. Zero would pass the bit test and is ruled out by v > 0.
bool IsPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

TEST(GeneratedData, EveryMemberFileMatchesTheArchive) {
    Bytes archive = ReadAll(KARVELLE_DATA_DAT);
    auto members = UnpackArchive(archive);
    // Fatal, because the loop below dereferences the result.
    ASSERT_TRUE(members.has_value()) << "data.dat does not unpack";
    std::uint64_t total = kTableBytes;
    for (int i = 0; i < kMemberCount; ++i) {
        Bytes file = ReadAll(MemberFile(i));
        // A missing file also reads as empty, and would otherwise match an empty archive entry.
        EXPECT_FALSE(file.empty()) << MemberNames()[i];
        EXPECT_EQ((*members)[i], file) << MemberNames()[i];
        total += file.size();
    }
    EXPECT_EQ(archive.size(), total) << "nothing follows the last member";
}

// Sizes the game relies on: exact where a sheet is cut in a fixed grid or fills the screen,
// at least the extent of the cells elsewhere; scenery textures are powers of two.
TEST(GeneratedData, ImagesDecodeAtTheirSizes) {
    // With exact set the sides must equal w and h, otherwise these are minimums; pow2 is checked
    // on top. Member 38 may thus be 256 or 512 pixels wide, but not 300.
    struct Size {
        int index, w, h;
        bool exact, pow2;
    };
    // Exact sizes follow from the cells: member 40 holds 30 frames of 128 x 128, five to a row, so
    // it is 5 * 128 = 640 wide and 6 * 128 = 768 high.
    const Size sizes[] = {
        {0, 80, 128, false, false},   {1, 96, 64, false, false},    {3, 48, 24, false, false},
        {4, 298, 199, false, false},  {6, 96, 32, false, false},    {7, 96, 160, false, false},
        {9, 96, 64, false, false},    {10, 256, 256, true, false},  {11, 496, 336, false, false},
        {16, 414, 286, false, false}, {17, 800, 600, true, false},  {20, 800, 600, true, false},
        {21, 800, 600, true, false},  {22, 64, 64, true, false},    {23, 96, 64, false, false},
        {26, 800, 600, true, false},  {27, 78, 42, false, false},   {28, 150, 256, false, false},
        {29, 512, 256, true, false},  {31, 408, 16, true, false},   {32, 256, 256, false, false},
        {33, 512, 576, true, false},  {34, 111, 32, false, false},  {36, 448, 128, false, false},
        {37, 64, 128, false, false},  {38, 256, 256, false, true},  {40, 640, 768, true, false},
        {45, 64, 64, true, false},    {46, 256, 256, false, true},  {47, 256, 256, true, false},
        {48, 32, 32, true, false},    {49, 128, 128, true, false},  {50, 128, 128, true, false},
        {51, 64, 32, true, false},    {52, 64, 64, true, false},    {53, 1280, 1536, true, false},
        {54, 717, 282, false, false}, {55, 128, 128, true, false},  {56, 1005, 917, false, false},
        {57, 370, 560, false, false}, {58, 64, 48, false, false},   {59, 192, 128, false, false},
        {60, 96, 128, false, false},  {61, 124, 8, false, false},   {63, 256, 256, false, true},
        {112, 64, 128, true, false},  {113, 512, 512, false, true}, {114, 256, 256, false, true},
        {115, 256, 256, false, true},
    };
    // Runs over the members and not over the table, so an image without a size entry still has to
    // decode.
    for (int i = 0; i < kMemberCount; ++i) {
        if (!IsImage(i)) continue;
        Image img = Load(i);
        EXPECT_GT(img.w, 0) << MemberNames()[i];
        for (const Size& s : sizes) {
            if (s.index != i) continue;
            if (s.exact) {
                EXPECT_EQ(img.w, s.w) << MemberNames()[i];
                EXPECT_EQ(img.h, s.h) << MemberNames()[i];
            } else {
                EXPECT_GE(img.w, s.w) << MemberNames()[i];
                EXPECT_GE(img.h, s.h) << MemberNames()[i];
            }
            if (s.pow2) {
                EXPECT_TRUE(IsPowerOfTwo(img.w) && IsPowerOfTwo(img.h)) << MemberNames()[i];
            }
        }
    }
    // The table entry for 114 would accept 256 x 512; this adds that both sides are equal.
    Image arena = Load(114);
    EXPECT_EQ(arena.w, arena.h) << "the arena circles turn: square";
}

// Every rectangle a screen cuts shows something, and the rows two rectangles share stay empty.
TEST(GeneratedData, CutRectanglesHoldTheirWords) {
    // The flag inked picks the check: true asks for an ink value above 100, false for exactly 0.
    struct Cut {
        int index, x, y, w, h;
        bool inked;
        const char* what;
    };
    // Empty strips start where a drawn rectangle ends: "music" covers rows 14 to 44, and the strip
    // below it begins at 14 + 31 = 45. In member 54 the keys step by 26 across and 33 down, so the
    // comma key is at x = 5 + 26 * 7 = 187, y = 11 + 33 * 6 = 209. Its highlighted copies lie 374
    // to the right, as with END at 265 and 639.
    const Cut cuts[] = {
        {56, 10, 2, 120, 32, true, "title: start"},
        {56, 10, 706, 120, 32, true, "title: exit, hl"},
        {56, 170, 0, 150, 50, true, "pause heading"},
        {56, 130, 698, 310, 68, true, "pause: title, hl"},
        {56, 655, 75, 350, 55, true, "level heading"},
        {56, 455, 637, 190, 45, true, "HARD, hl"},
        {56, 655, 20, 350, 55, true, "ship heading"},
        {56, 42, 846, 160, 37, true, "ship 2, hl"},
        {56, 235, 870, 430, 47, true, "ship 2 text, hl"},
        {57, 40, 240, 320, 55, true, "game over"},
        {57, 40, 295, 320, 5, false, "below the banner"},
        {57, 30, 390, 340, 40, true, "quit, hl"},
        {57, 30, 520, 340, 40, true, "quit"},
        {57, 15, 74, 306, 46, true, "replay question"},
        {57, 175, 174, 95, 45, true, "no, hl"},
        {57, 35, 25, 270, 45, true, "name heading"},
        {11, 8, 14, 85, 31, true, "music"},
        {11, 8, 45, 85, 3, false, "music/sound rows"},
        {11, 259, 45, 85, 3, false, "music/sound rows, hl"},
        {11, 8, 78, 180, 1, false, "sound/mode row"},
        {11, 90, 142, 155, 2, false, "full/window rows"},
        {11, 60, 270, 90, 2, false, "bomb/slow rows"},
        {11, 341, 142, 155, 32, true, "window, hl"},
        {11, 8, 176, 160, 32, true, "joystick"},
        {11, 311, 304, 90, 32, true, "pause, hl"},
        {4, 10, 157, 128, 21, true, "track 7"},
        {4, 170, 178, 128, 21, true, "locked, hl"},
        {54, 5, 11, 26, 32, true, "A"},
        {54, 379 + 26 * 12, 11 + 33 * 6, 26, 32, true, "^, hl"},
        {54, 265, 242, 78, 40, true, "END"},
        {54, 639, 242, 78, 40, true, "END, hl"},
        {54, 509, 242, 26, 32, false, "blank"},
        {54, 564, 209, 10, 32, true, "comma"},
        {54, 5 + 26 * 7, 11 + 33 * 6, 26, 32, true, "comma key"},
        {16, 8, 10, 166, 30, true, "staff heading"},
        {16, 8, 74, 120, 2, false, "role rows"},
        {16, 10, 264, 60, 22, true, "name 4"},
        {16, 0, 140, 414, 32, true, "closing line"},
        {28, 0, 0, 150, 172, true, "labels 1"},
        {28, 0, 200, 150, 56, true, "labels 2"},
        {27, 52, 21, 6, 21, true, "separator"},
        {34, 100, 0, 11, 32, true, "digit 0"},
        {61, 64, 2, 60, 4, true, "dream bar"},
        {3, 24, 0, 24, 24, true, "life marker"},
        {7, 64, 128, 32, 32, true, "life glow"},
        {60, 0, 96, 32, 32, true, "dream item 7"},
        {21, 0, 291, 800, 309, false, "logo below row 290"},
        {26, 14, 11, 512, 576, false, "field window"},
        {26, 526, 0, 274, 600, true, "side panel"},
        {112, 0, 64, 16, 16, false, "pupil cell corner"},
        {114, 0, 0, 20, 20, false, "arena corner"},
    };
    for (const Cut& c : cuts) {
        Image img = Load(c.index);
        // Fatal, so that ink is not asked for pixels outside the image.
        ASSERT_LE(c.x + c.w, img.w) << c.what;
        ASSERT_LE(c.y + c.h, img.h) << c.what;
        int ink = img.ink(c.x, c.y, c.w, c.h);
        if (c.inked) {
            EXPECT_GT(ink, 100) << c.what;
        } else {
            EXPECT_EQ(ink, 0) << c.what;
        }
    }
}

// Little-endian: the bytes 0x10 0x00 give 16. The caller makes sure that at + 1 lies inside the
// buffer.
std::uint16_t U16(const Bytes& b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

TEST(GeneratedData, EffectsAreShortCanonicalPcmThatNeverClips) {
    for (int i = 75; i <= 105; ++i) {
        Bytes w = ReadAll(MemberFile(i));
        const char* name = MemberNames()[i].data();
        // 44 header bytes and at least one 16-bit sample. Fatal, because the checks below read the
        // header at fixed offsets.
        ASSERT_GE(w.size(), 46u) << name;
        EXPECT_EQ(std::memcmp(w.data(), "RIFF", 4), 0) << name;
        EXPECT_EQ(std::memcmp(&w[8], "WAVEfmt ", 8), 0) << name;
        // A longer format chunk would push the data chunk away from offset 36 and make the later
        // offsets wrong.
        EXPECT_EQ(GetU32(&w[16]), 16u) << name;
        EXPECT_EQ(U16(w, 20), 1) << name << ": PCM";
        EXPECT_EQ(U16(w, 34), 16) << name << ": 16 bits";
        EXPECT_EQ(std::memcmp(&w[36], "data", 4), 0) << name;
        // The data has to run to the end of the file, so no further chunk may follow it.
        EXPECT_EQ(GetU32(&w[40]), w.size() - 44) << name;
        // Offset 28 holds the bytes per second, so this works for any rate and channel count:
        // 44100 data bytes at 88200 a second last 0.5 s.
        double seconds = (w.size() - 44) / double(GetU32(&w[28]));
        // Member 88 is sound/pshot.wav, which has a much tighter limit than the other effects.
        EXPECT_LE(seconds, i == 88 ? 0.08 : 1.0) << name;
        int peak = 0;
        for (std::size_t k = 44; k + 1 < w.size(); k += 2) {
            // The cast to int16_t restores the sign, and widening to int before abs lets -32768
            // become 32768 without overflow.
            peak = std::max(peak, std::abs(int(static_cast<std::int16_t>(U16(w, k)))));
        }
        EXPECT_GT(peak, 1000) << name << ": audible";
        EXPECT_LT(peak, 32000) << name << ": clipped";
    }
}

TEST(GeneratedData, MusicDecodesAndLastsItsLength) {
    for (int i = 67; i <= 74; ++i) {
        Bytes ogg = ReadAll(MemberFile(i));
        OggVorbis_File vf;
        // With no callbacks and a null source, vorbisfile decodes from the buffer alone and treats
        // the stream as not seekable. The length can't be asked for then, so it is counted by
        // decoding everything.
        ov_callbacks none{nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(ov_open_callbacks(nullptr, &vf, reinterpret_cast<const char*>(ogg.data()),
                                    static_cast<long>(ogg.size()), none),
                  0)
            << MemberNames()[i];
        vorbis_info* vi = ov_info(&vf, -1);
        EXPECT_EQ(vi->channels, 2) << MemberNames()[i];
        double seconds = 0;
        long total = 0;
        char buf[8192];
        int section = 0;
        // Asks for little-endian, two-byte, signed samples. Zero marks the end and a negative
        // value an error; both stop the loop, so a broken stream counts as shorter.
        for (long n; (n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0;)
            total += n;
        // Two channels of two bytes make 4 bytes a frame: at 44100 Hz, 10584000 bytes last 60 s.
        // The rate has to be read before ov_clear, which frees what vi points to.
        seconds = total / 4.0 / vi->rate;
        ov_clear(&vf);
        EXPECT_GE(seconds, i == 67 ? 25 : 60) << MemberNames()[i];
        EXPECT_LE(seconds, 120) << MemberNames()[i];
    }
}

TEST(GeneratedData, TextsAreUtf8) {
    for (int i = 106; i <= 111; ++i) {
        Bytes t = ReadAll(MemberFile(i));
        ASSERT_GT(t.size(), 50u) << MemberNames()[i];
        std::size_t k = 0;
        while (k < t.size()) {
            // The top bits of the lead byte give the sequence length: 0xE7 >> 4 is 14, so three
            // bytes. A continuation byte in this place, such as 0x81, fits no case and gives 0.
            int len = t[k] < 0x80         ? 1
                      : (t[k] >> 5) == 6  ? 2
                      : (t[k] >> 4) == 14 ? 3
                      : (t[k] >> 3) == 30 ? 4
                                          : 0;
            ASSERT_GT(len, 0) << MemberNames()[i] << " byte " << k;
            // Catches a sequence cut off by the end of the file before the loop below reads past
            // it.
            ASSERT_LE(k + len, t.size()) << MemberNames()[i];
            // Continuation bytes start with the bits 10, so 0x81 >> 6 is 2.
            for (int j = 1; j < len; ++j)
                ASSERT_EQ(t[k + j] >> 6, 2) << MemberNames()[i] << " byte " << k;
            k += len;
        }
    }
}

// A second run makes the same bytes. The music takes most of the generator's time and is left
// out here; MusicTest renders and encodes a loop twice instead.
TEST(GeneratedData, SecondRunGivesTheSameBytes) {
    // Builds a comma-separated list that runs 0,1,2 up to 66 and goes on at 75.
    std::string only;
    for (int i = 0; i < kMemberCount; ++i) {
        if (i >= 67 && i <= 74) continue;
        only += (only.empty() ? "" : ",") + std::to_string(i);
    }
    // The process id keeps test runs at the same time apart. Clearing the directory first matters
    // because a file left there would be compared as if this run had made it.
    fs::path dir = fs::temp_directory_path() / ("karvelle_assets_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The paths are quoted so that spaces in them survive the shell. Only standard output is
    // dropped; errors still show.
    std::string cmd = std::string("\"") + KARVELLE_ASSETS_TOOL + "\" --src \"" +
                      KARVELLE_ASSETS_SRC + "\" --out \"" + dir.string() + "\" --only " + only +
                      " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int compared = 0;
    for (int i = 0; i < kMemberCount; ++i) {
        std::string_view n = MemberNames()[i];
        fs::path again = dir / fs::path(std::u8string(n.begin(), n.end()));
        // The music files left out of the run don't exist here. The count at the end makes sure
        // that nothing else was passed over.
        if (!fs::exists(again)) continue;
        EXPECT_TRUE(ReadAll(again) == ReadAll(MemberFile(i))) << MemberNames()[i] << " differs";
        ++compared;
    }
    // Indices 67 to 74 are the eight members left out.
    EXPECT_EQ(compared, kMemberCount - 8);
    fs::remove_all(dir);
}

} // namespace
} // namespace Assets
