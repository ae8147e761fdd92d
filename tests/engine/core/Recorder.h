// Test behaviours that write what happens to them into one shared journal.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace coretest {

// A static inside an inline function is one object for the whole program, so every test file
// shares this vector. Returning a reference lets tests clear it.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public engine::Behaviour {
public:
    // Hooks that run before a test sets the label write "r.Awake" and the like.
    std::string label = "r";
    bool startRoutine = false;
    engine::Ref<engine::GameObject> partner;

    void Note(const std::string& what) { Journal().push_back(label + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        // Started after the note, so "Start" comes before "seq-begin" in the journal.
        if (startRoutine) StartRoutine(Sequence());
    }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Ping"); }

    engine::Routine Sequence() {
        Note("seq-begin");
        // Splits the sequence over two frames; the second note shows where in a frame sequences
        // resume.
        co_await engine::nextFrame();
        Note("seq-resumed");
    }
};

void RegisterTestClasses();

} // namespace coretest
