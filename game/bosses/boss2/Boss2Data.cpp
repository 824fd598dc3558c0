/*
 * Makes a record and loads both pictures into it, or returns an empty pointer when no block can be
 * had; a record that outgrows its pool's slot stops the build.
 */
#include "game/bosses/boss2/Boss2Data.h"

#include "framework/game/image/FileImage.h"

namespace Qor {

namespace {

using Block = Vesk::ObjCounter<Boss2Data, 0, Vesk::CounterAllocator<Boss2Data, 0>::Type>;
static_assert(sizeof(Block) <= Vesk::CounterAllocator<Boss2Data, 0>::Type::kCapacity,
              "a record's block fits a slot of its pool");

} // namespace

Vesk::Ptr<Boss2Data> Boss2Data::Create() {
    Vesk::Ptr<Boss2Data> record = Vesk::MakePtr<Boss2Data>();
    if (!record) return record;
    record->sheet = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/2ボス.png");
    record->background = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/紫.png");
    return record;
}

} // namespace Qor
