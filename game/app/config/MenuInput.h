// The six questions every menu asks once per frame. Keys and pad buttons answer on the frame
// they go down; the stick answers on every frame it is held beyond the dead zone.
#pragma once

namespace Qor {

bool IsMenuUpPressed();
bool IsMenuDownPressed();
bool IsMenuLeftPressed();
bool IsMenuRightPressed();
// Z or Return, or the pad's shot button.
bool IsDecidePressed();
// X or Escape, or the pad's bomb button.
bool IsCancelPressed();

} // namespace Qor
