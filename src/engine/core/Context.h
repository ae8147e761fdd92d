// Context: the state of one run of the engine (the clock, the input, the screen, the scene's
// fog, the overlay's commands ...). Each module keeps its part as a plain struct of its own in a
// slot of the context, made with its defaults on first use; the module's static functions
// (Time::deltaTime(), Input::GetTouch(), Screen::width() ...) read and write the current
// context's slot. An Engine owns a context and makes it current for its lifetime, so a new
// engine starts from a fresh program's state and leaves nothing behind. A test that needs the
// state without an engine makes a Context of its own. With none current, the program's own
// context (made on first use) stands in.
//
// Scene state is the part a scene file's "settings" may set: every scene build starts it from
// its defaults again (ResetSceneState), so a scene that leaves a setting out gets the default,
// not the last scene's value.
// Depends on: nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Context {
public:
    // Becomes the current context until it is destroyed.
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The current engine's context (the innermost one alive), or the program's own.
    static Context& Current();

    // The module state of type T, made on first use (T's defaults are its member initialisers).
    template <class T> T& Get() { return Slot<T>(slots_); }
    // The same for state a scene file sets; starts from its defaults at every scene build.
    template <class T> T& GetSceneState() { return Slot<T>(sceneSlots_); }
    // Every scene state back to its defaults (the scene loader, before it builds a scene).
    void ResetSceneState() { sceneSlots_.clear(); }

private:
    struct Held {
        virtual ~Held() = default;
    };
    template <class T> struct Holder final : Held { T value{}; };
    using Slots = std::vector<std::unique_ptr<Held>>;

    struct Program {};
    explicit Context(Program);

    static std::size_t NewSlotId();
    template <class T> static std::size_t SlotId() {
        static const std::size_t id = NewSlotId();
        return id;
    }
    template <class T> static T& Slot(Slots& slots) {
        const std::size_t id = SlotId<T>();
        if (id >= slots.size()) slots.resize(id + 1);
        std::unique_ptr<Held>& held = slots[id];
        if (!held) held = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>&>(*held).value;
    }

    Slots slots_;
    Slots sceneSlots_;
    Context* previous_ = nullptr;
    bool stacked_ = false;
};

} // namespace engine
