// TouchDriver: a finger for the pilot, input scripts and tests. It spreads taps and drags over
// frames and feeds them to engine::Input exactly as the platform feeds a real finger, so what
// it presses goes through the same sampling, raycasts and buttons as a player's touch.
// Depends on: engine input (the pointer feed).
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace app {

// Call Step once a frame; events fed during a frame are sampled at the start of the next.
class TouchDriver {
public:
    // A tap at a screen point: the finger goes down at the next Step and lifts at the one after.
    void Tap(glm::vec2 point);
    // A drag: down at `from`, moves along the line at every Step for `seconds` of unscaled time
    // (at least one move), then lifts at `to` at the Step after the last move. `finger` names
    // the pointer; -1 takes the lowest one that no finger holds.
    void Drag(glm::vec2 from, glm::vec2 to, double seconds, int finger = -1);
    // Feeds what is due at time `now` (seconds, the clock the drags' durations are measured on).
    void Step(double now);
    // A gesture is waiting or under way.
    bool busy() const { return !gestures_.empty(); }
    // Lifts every finger of this driver where it is and forgets the rest.
    void Cancel();

private:
    struct Gesture {
        bool tap = false;
        glm::vec2 from{0.0f}, to{0.0f};
        double seconds = 0.0;
        int finger = -1; // -1 until it goes down
        int wanted = -1; // the pointer asked for, or -1
        double began = 0.0;
        bool moved = false; // a drag's last move was fed
        glm::vec2 at{0.0f};
    };
    int FreeFinger() const;
    std::vector<Gesture> gestures_;
};

} // namespace app
