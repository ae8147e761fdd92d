// PlatformHooks: what the platform sets up around the game before it starts. On the desktop
// nothing (standard error, plain files, a window's own events); in a browser
// (PlatformHooksWeb.cpp) the log goes to the console, preference saves are written through to
// IndexedDB, and the page's back gesture, visibility, size and safe area reach the game.
// Depends on: engine (Log, Prefs, Input, Screen).
#pragma once

namespace app {

void InstallPlatformHooks();

} // namespace app
