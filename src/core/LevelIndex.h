#pragma once
// The level index the game actually plays. The saved "CurrentLevel" is outside input (an old
// save or an edited store may hold 10 or a negative number), and it indexes the activities, the
// task texts and the analytics names; every reader goes through EffectiveLevelIndex so that a bad
// value plays level 0 instead of reading past the end of a list. The store itself is rewritten
// only by the normal progression operations.
namespace cp {

/// Number of story levels; valid level indexes are 0..kLevelCount - 1.
constexpr int kLevelCount = 10;

/// True if `index` is a level index 0..9.
bool IsLevelIndex(int index);
/// `stored` if it is within 0..9, otherwise 0; a bad value is logged in one line, and the same
/// bad value read again is not logged again until a valid value has been read in between.
int EffectiveLevelIndex(int stored);
/// EffectiveLevelIndex of the saved "CurrentLevel".
int EffectiveLevelIndex();

}  // namespace cp
