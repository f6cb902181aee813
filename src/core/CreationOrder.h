#pragma once
// When scene load creates components: the shared managers first, so that they are registered
// before the level manager's creation step uses them, then the level manager, then everything
// else in hierarchy order.
namespace cp {
constexpr int kEarlyCreation = 0;         // TimelineManager, DialogueManager, ActivityManager,
                                          // SaveManager, soundHandler, Adds
constexpr int kLevelManagerCreation = 1;  // GameManager
}  // namespace cp
