/*
 * Builds the table that pairs each archive index with a callable producing that member's bytes.
 * Small helpers wrap image, music and text makers into one signature, so a caller can run any
 * entry with the same Context. The finished list is sorted and checked, so position i holds index
 * i. Nothing is generated while the table is built; the work starts when an entry's make is
 * called.
 */
#include "assets/Catalogue.h"

#include <algorithm>
#include <stdexcept>

#include "assets/ArchiveFormat.h"

namespace Assets {
namespace {

using Plain = Bytes (*)();

// Image makers need nothing from the source tree, so the lambda drops the Context.
MemberMaker Image(int index, Plain f, int cost = 1) {
    return {index, [f](const Context&) { return f(); }, cost};
}

// Only the pointer to the score name is captured, so it must outlive the entry; the string
// literals below do. Adding the index gives each track its own serial: track 67 gets 0x4B560043.
// The cost ranks tracks above every image, the dearest of which is 50.
MemberMaker Track(int index, const char* score) {
    return {index,
            [score, index](const Context& c) { return MakeTrack(c, score, 0x4B560000 + index); },
            1000};
}

// Cost 0 ranks texts behind all other makers. The file name must outlive the entry, as in Track.
MemberMaker Text(int index, const char* file) {
    return {index, [file](const Context& c) { return MakeText(c, file); }, 0};
}

} // namespace

std::vector<MemberMaker> Catalogue() {
    // Row order is free because of the sort below, but each index must match the member's place in
    // the archive. Indices 75 to 105 are absent here and come from the loop that follows.
    std::vector<MemberMaker> m = {
        Image(0, MakeBoss1),
        Image(1, MakeBoss2),
        Image(2, MakeBarrier),
        Image(3, MakeMarkers),
        Image(4, MakeMusicTitles),
        Image(5, MakeSlowEffect),
        Image(6, MakeSpinner),
        Image(7, MakeItems),
        Image(8, MakeOption),
        Image(9, MakePumpkin),
        Image(10, MakeCrystals),
        Image(11, MakeConfigWords),
        Image(12, MakeSubShot),
        Image(13, MakeHomingShot),
        Image(14, MakeLaserMuzzle),
        Image(15, MakeShot),
        Image(16, MakeStaffRoll),
        Image(17, MakeStaffRollBackground, 10),
        Image(18, MakeDarkMatter),
        Image(19, MakeDarkMatterLarge),
        Image(20, MakeTitleBackground, 10),
        Image(21, MakeTitleLogo, 10),
        Image(22, MakeDiamonds),
        Image(23, MakeNeedle),
        Image(24, MakeKnife),
        Image(25, MakeKnife2),
        Image(26, MakeFrame, 10),
        Image(27, MakeFrameDigits),
        Image(28, MakeFrameLabels),
        Image(29, MakeBombOrbs, 5),
        Image(30, MakeBombTriangle, 5),
        Image(31, MakeLifeGauge),
        Image(32, MakeLastBoss),
        Image(33, MakeResult, 5),
        Image(34, MakeResultDigits),
        Image(35, MakeRing, 5),
        Image(36, MakeLasers),
        Image(37, MakeWingedEye),
        Image(38, MakeClouds, 5),
        Image(39, MakeBombCircle, 5),
        Image(40, MakeFlame, 20),
        Image(41, MakeEye),
        Image(42, MakePoweredShot),
        Image(43, MakePentagram),
        Image(44, MakeLightParticle),
        Image(45, MakeThinBalls),
        Image(46, MakePurple, 5),
        Image(47, MakeShip, 2),
        Image(48, MakeSmallBalls),
        Image(49, MakeColourBalls),
        Image(50, MakeLargeBalls),
        Image(51, MakeSlugs),
        Image(52, MakeMediumBalls),
        Image(53, MakeEnemyDeath, 50),
        Image(54, MakeNameEntryGlyphs, 10),
        Image(55, MakeSpawnGlows),
        Image(56, MakeMenuWords, 20),
        Image(57, MakeMenuWords2, 10),
        Image(58, MakeRice),
        Image(59, MakeMagicCircle),
        Image(60, MakeDreamItems),
        Image(61, MakeDreamGauge),
        Image(62, MakeDreamBackground),
        Image(63, MakeNightSky, 5),
        Image(64, MakeGreenBackground),
        Image(65, MakeHexagram),
        Image(66, MakeSubShotRed),
        Track(67, "ending.txt"),
        Track(68, "stage1.txt"),
        Track(69, "boss1.txt"),
        Track(70, "title.txt"),
        Track(71, "stage2.txt"),
        Track(72, "stage3.txt"),
        Track(73, "boss2.txt"),
        Track(74, "boss3.txt"),
        Text(106, "01_characters.txt"),
        Text(107, "02_stage1.txt"),
        Text(108, "03_stage2.txt"),
        Text(109, "04_stage3.txt"),
        Text(110, "badend.txt"),
        Text(111, "goodend.txt"),
        Image(112, MakeEye2),
        Image(113, MakeVortex, 10),
        Image(114, MakeArenaCircle1, 5),
        Image(115, MakeArenaCircle2, 5),
    };
    for (int i = 75; i <= 105; ++i) {
        // i is captured by value, so each of the 31 entries keeps its own index after the loop
        // ends.
        m.push_back({i, [i](const Context&) { return MakeSound(i); }, 2});
    }
    // Moves the sounds, appended after 115, to their place between 74 and 106.
    std::sort(m.begin(), m.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    for (int i = 0; i < kMemberCount; ++i) {
        // The size test comes first so that m[i] is never read past the end. A duplicate is caught
        // as well: with 40 listed twice, position 41 holds 40 and the error names 41, the first
        // position that disagrees.
        if (i >= static_cast<int>(m.size()) || m[i].index != i) {
            throw std::logic_error("catalogue: member " + std::to_string(i) + " missing");
        }
    }
    return m;
}

} // namespace Assets
