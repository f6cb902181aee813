#pragma once
// The frame loop of the web build: the browser calls one frame per display refresh
// (requestAnimationFrame), so the game hands it a frame function instead of looping itself. After
// each frame whose end-of-frame commit rewrote the preference store, the page writes the data
// directory to IndexedDB, so saved progress survives a reload.
#include <filesystem>

namespace cp {

class Engine;
class Presenter;

namespace BrowserLoop {

/// Runs the game in the page until the tab closes; never returns. `prefsFile` is the store's
/// file, inside the IndexedDB-backed data directory the page mounted before main.
[[noreturn]] void Run(Engine& engine, Presenter& presenter, std::filesystem::path prefsFile);

}  // namespace BrowserLoop
}  // namespace cp
