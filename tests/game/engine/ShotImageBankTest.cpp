// The bank's records: each kind's cell, spawn picture and circle, the laser columns, and the
// empty records of kinds it lacks.
#include "game/engine/ShotImageBank.h"

#include <gtest/gtest.h>

#include <string>

#include "PlayTestSupport.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/ExtendImage.h"
#include "framework/game/image/FileImage.h"

namespace {

using namespace PlayTesting;
using Vesk::Game::DivImage;
using Vesk::Game::ExtendImage;
using Vesk::Game::FileImage;

class ShotImageBankTest : public RunTest {};

// An empty pointer or another kind of image gives the placeholder text, so a wrong picture shows
// up as a failed comparison instead of a crash.
std::wstring memberOf(Vesk::Game::Image* image) {
    auto* file = dynamic_cast<FileImage*>(image);
    return file ? file->impl->name : L"(not a sheet)";
}

struct Rect {
    uint32_t x, y, w, h;
};

// A failed ASSERT leaves only this helper, and the calling test goes on with its next check.
void expectCell(Vesk::Game::Image* image, const wchar_t* member, Rect cell) {
    auto* div = dynamic_cast<DivImage*>(image);
    ASSERT_NE(div, nullptr);
    EXPECT_EQ(memberOf(div->sheet.Get()), member);
    EXPECT_EQ(div->x, cell.x);
    EXPECT_EQ(div->y, cell.y);
    EXPECT_EQ(div->width, cell.w);
    EXPECT_EQ(div->height, cell.h);
}

TEST_F(ShotImageBankTest, BulletKindsTakeTheirCellSpawnColourAndCircle) {
    // The cases take mostly the ends of each group of kinds, where a wrong start or count shows.
    // Cells run row by row: kind 31 is number 15 of the group from 16, and in four columns of 8
    // pixels that is (24, 24). Kind 143 is number 31 of the group from 112, in eight columns, so
    // (56, 24). The colour is listed separately because it does not simply follow the cell: kinds
    // 164 and 167 share colour 4.
    struct Case {
        int32_t kind;
        const wchar_t* sheet;
        Rect cell; // w 0: the whole sheet is the picture
        int32_t colour;
        uint32_t spawnSize;
        float radius;
    } cases[] = {
        {0, L"img/色玉.png", {0, 0, 32, 32}, 0, 40, 8.0f},
        {15, L"img/色玉.png", {96, 96, 32, 32}, 15, 40, 8.0f},
        {16, L"img/小玉.png", {0, 0, 8, 8}, 0, 16, 3.5f},
        {31, L"img/小玉.png", {24, 24, 8, 8}, 15, 16, 3.5f},
        {47, L"img/中玉.png", {48, 48, 16, 16}, 15, 32, 7.0f},
        {63, L"img/大玉.png", {96, 96, 32, 32}, 15, 64, 14.0f},
        {79, L"img/細玉.png", {48, 48, 16, 16}, 15, 24, 3.0f},
        {95, L"img/クリスタル.png", {192, 192, 64, 64}, 15, 52, 7.0f},
        {111, L"img/ダイヤ.png", {48, 48, 16, 16}, 15, 24, 3.0f},
        {112, L"img/弾丸.png", {0, 0, 8, 8}, 0, 14, 2.5f},
        {143, L"img/弾丸.png", {56, 24, 8, 8}, 15, 14, 2.5f},
        {144, L"img/米弾.png", {0, 0, 8, 16}, 0, 20, 3.5f},
        {160, L"img/米弾.png", {0, 32, 8, 16}, 5, 20, 3.5f},
        {164, L"img/米弾.png", {32, 32, 8, 16}, 4, 20, 3.5f},
        {167, L"img/米弾.png", {56, 32, 8, 16}, 4, 20, 3.5f},
        {168, L"img/ナイフ.png", {}, 15, 20, 3.0f},
        {169, L"img/ナイフ2.png", {}, 15, 36, 4.0f},
    };
    const Qor::ShotImageBank& bank = Qor::ShotImageBank::GetInstance();
    for (const Case& c : cases) {
        // The checks in expectCell report the helper's own position, so the trace is what tells
        // which kind failed.
        SCOPED_TRACE(c.kind);
        const Qor::BulletImageSet& record = bank.GetBullet(c.kind);
        if (c.cell.w == 0)
            EXPECT_EQ(memberOf(record.image.Get()), c.sheet);
        else
            expectCell(record.image.Get(), c.sheet, c.cell);
        // The spawn picture is a 32 by 32 cell stretched to a square of the kind's own size.
        auto* spawn = dynamic_cast<ExtendImage*>(record.spawnImage.Get());
        ASSERT_NE(spawn, nullptr);
        EXPECT_EQ(spawn->width, c.spawnSize);
        EXPECT_EQ(spawn->height, c.spawnSize);
        // The effect sheet has four colours to a row: colour 5 is column 1, row 1, so its cell
        // starts at (32, 32).
        const uint32_t colour = uint32_t(c.colour);
        expectCell(spawn->image.Get(), L"img/発生エフェクト.png",
                   {colour % 4 * 32, colour / 4 * 32, 32, 32});
        ASSERT_TRUE(record.hitShape);
        // The kind must be confirmed before the unchecked cast to Circle below.
        ASSERT_EQ(record.hitShape->kind, Qor::Shape::kCircle);
        EXPECT_EQ(static_cast<Qor::Circle&>(*record.hitShape).radius, c.radius);
    }
}

TEST_F(ShotImageBankTest, LaserKindsTakeTheirColumn) {
    // The columns fit two runs of seven kinds, 64 pixels apart: the first starts at 32, so kind 6
    // is at 32 + 6 * 64 = 416, and the second starts at 0, so kind 13 is at 384.
    const struct {
        int32_t kind;
        uint32_t x;
    } cases[] = {{0, 32}, {6, 416}, {7, 0}, {13, 384}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const Qor::LaserImageSet& record = Qor::ShotImageBank::GetInstance().GetLaser(c.kind);
        // Cap and body share a column: the body takes rows 0 to 37 and the cap the 90 rows below.
        expectCell(record.capImage.Get(), L"img/レーザー.png", {c.x, 38, 32, 90});
        expectCell(record.bodyImage.Get(), L"img/レーザー.png", {c.x, 0, 32, 38});
    }
}

TEST_F(ShotImageBankTest, KindsOutsideTheTablesGiveEmptyRecords) {
    const Qor::ShotImageBank& bank = Qor::ShotImageBank::GetInstance();
    // These are the nearest kinds on either side of the valid range 0 to 169.
    for (int32_t kind : {-1, 170}) {
        SCOPED_TRACE(kind);
        const Qor::BulletImageSet& record = bank.GetBullet(kind);
        // Comparing addresses shows that the lookup returns the bank's one default record, not
        // merely an equal one.
        EXPECT_EQ(&record, &bank.defaultBullet);
        EXPECT_FALSE(record.image || record.spawnImage || record.hitShape);
    }
    const Qor::LaserImageSet& laser = bank.GetLaser(14);
    EXPECT_EQ(&laser, &bank.defaultLaser);
    EXPECT_FALSE(laser.capImage || laser.bodyImage);
    EXPECT_EQ(bank.bullets.size(), 170u);
    EXPECT_EQ(bank.lasers.size(), 14u);
}

// A group shares its circle; every spawn picture is its own object, even for the same colour.
TEST_F(ShotImageBankTest, GroupsShareTheirCircleButNoPicture) {
    const Qor::ShotImageBank& bank = Qor::ShotImageBank::GetInstance();
    // Kinds 0 and 15 hold the same circle object, so turning or resizing it through one kind would
    // change the whole group.
    EXPECT_EQ(bank.GetBullet(0).hitShape.Get(), bank.GetBullet(15).hitShape.Get());
    EXPECT_NE(bank.GetBullet(15).hitShape.Get(), bank.GetBullet(16).hitShape.Get());
    // Both use colour 0, but one is stretched to 40 and the other to 16.
    EXPECT_NE(bank.GetBullet(0).spawnImage.Get(), bank.GetBullet(16).spawnImage.Get());
    EXPECT_NE(bank.GetBullet(112).spawnImage.Get(), bank.GetBullet(113).spawnImage.Get());
    EXPECT_NE(bank.GetBullet(144).image.Get(), bank.GetBullet(145).image.Get());
}

} // namespace
