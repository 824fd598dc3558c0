#include "game/bosses/boss3/Boss3_8.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss3/Boss3_9.h"
#include "game/engine/GamePanel.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss3_8");
// The flower rings' kinds, as 142 + 4 × entry, in turn.
constexpr int32_t kKindEntries[] = {1, 2, 5, 4, 6, 3};
constexpr int32_t kExtraKind = 74;
// The middle of the play field, where the charges start.
constexpr float kMiddleX = 270.0f;
constexpr float kMiddleY = 299.0f;

} // namespace

Boss3_8::Boss3_8(float x, float y, ImagePtr sheet, ImagePtr circle1)
    : Boss3Base(kRow, x, y, std::move(sheet), std::move(circle1)) {}

// The lobes of each ring lie between those of the last. HARD's extra is tested first: EASY's
// count only runs on.
void Boss3_8::Run() noexcept {
    StandardPrologue(*this);
    const int32_t d = GetDifficulty();
    float lobes = 0.0f;
    for (int32_t j = 0, c = 0;; ++c) {
        const float r = gamePanel->NextUniform();
        flower(2.0f * r, lobes, 142 + 4 * kKindEntries[j]);
        PlaySound(L"sound/shot07.wav");
        lobes = lobes > 0.0f ? 0.0f : 180.0f;
        j = (j + 1) % 6;
        if (c == 4 && d == 2) {
            charges();
            c = 0;
        } else if (c == 2 && d == 1) {
            plainRing();
            c = 0;
        }
        Wait(50);
    }
}

// 180 shots 2 degrees apart on EASY, 240 1.5 apart otherwise, at 2.3 ± 1.2 by ten lobes.
void Boss3_8::flower(float turn, float lobes, int32_t kind) {
    const bool dense = GetDifficulty() >= 1;
    const int32_t n = dense ? 240 : 180;
    const float s = dense ? 1.5f : 2.0f;
    for (int32_t i = 0; i < n; ++i) {
        const float h = s * float(i) + turn;
        Angle heading(h);
        Angle lobe(10.0f * h + lobes);
        AddAngleShot(heading, 2.3f + 1.2f * lobe.GetSin(), kind, 0, x, y);
    }
}

void Boss3_8::charges() {
    for (int32_t k = 0; k < 60; ++k) {
        const Angle heading(6.0f * float(k));
        gamePanel->AddEnemyShot(new Boss3_8Classes::chargeShot(heading, kMiddleX, kMiddleY, 1));
    }
    PlaySound(L"sound/shot02.wav");
}

void Boss3_8::plainRing() {
    for (int32_t k = 0; k < 80; ++k) {
        Angle heading(4.5f * float(k));
        AddAngleShot(heading, 2.0f, kExtraKind, 0, x, y);
    }
    PlaySound(L"sound/shot02.wav");
}

STGScene* Boss3_8::CreateNext() {
    return NextPhase<Boss3_9>();
}

namespace Boss3_8Classes {

namespace {

constexpr int32_t kReturnAge = 200;

// 5 pixels inside the play field's border.
bool atBorder(float x, float y) {
    return x >= 521.0f || x <= 19.0f || y <= 15.0f || y >= 583.0f;
}

} // namespace

chargeShot::chargeShot(const Angle& heading, float x, float y, int32_t turn)
    : SimpleShot(heading, kExtraKind, x, y), turn(turn) {
    SetVelocity(*this, this->heading, 2.0f);
}

void chargeShot::Update() {
    Shot::Update();
    if (!alive) return;
    if (atBorder(x, y)) vx = vy = 0.0f;
    if (frame != kReturnAge) return;
    Angle back(150.0f * float(turn));
    Angle heading = this->heading + back;
    AddAngleShot(heading, 1.2f, kExtraKind, 0, x, y);
    Erase();
}

void chargeShot::AddToHash(StateHash& hash) const {
    SimpleShot::AddToHash(hash);
    hash.Add("turn", turn);
}

} // namespace Boss3_8Classes

} // namespace Qor
