// Registers every behaviour class of the game, so that scene files can name them.
#pragma once

namespace game {
// Safe to call more than once; registration happens the first time.
void RegisterGameClasses();
} // namespace game
