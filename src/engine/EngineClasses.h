// Registers every engine component class that scene files can name (colliders, widgets, ...).
#pragma once

namespace engine {
// Safe to call more than once; registration happens the first time.
void RegisterEngineClasses();
} // namespace engine
