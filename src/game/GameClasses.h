// Registers every behaviour class of the game, so that scene files can name them.
#pragma once

namespace game {
// Safe to call more than once; registration happens the first time.
void RegisterGameClasses();
// Puts every class-wide field of the game back to its initial value (tests call it between
// cases, since shared fields otherwise survive from one scene, and one test, to the next).
void ResetSharedState();
} // namespace game
