// The six questions every menu asks once per frame. Keys and pad buttons answer on the frame
// they go down; the stick answers on every frame it is held beyond the dead zone.
#pragma once

namespace Qor {

// The key (a DirectInput key code) or pad button went down this frame; buttons outside the
// pad's 32 never answer.
bool IsKeyPressed(int code);
bool IsButtonPressed(int button);
// The key or pad button is held.
bool IsKeyDown(int code);
bool IsButtonDown(int button);

bool IsMenuUpPressed();
bool IsMenuDownPressed();
bool IsMenuLeftPressed();
bool IsMenuRightPressed();
// Z or Return, or the pad's shot button.
bool IsDecidePressed();
// X or Escape, or the pad's bomb button.
bool IsCancelPressed();

} // namespace Qor
