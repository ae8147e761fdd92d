/*
 * Plays queued gestures as pointer events, each advancing by at most one event per Step. A tap is
 * down then up; a drag is down, one or more moves, then up. Tap and Drag only queue: the finger is
 * chosen and the clock started in the Step that puts it down, so gestures queued together run side
 * by side.
 */
#include "app/TouchDriver.h"

#include "engine/input/Input.h"

#include <algorithm>

namespace app {

void TouchDriver::Tap(glm::vec2 point) {
    Gesture g;
    g.tap = true;
    g.from = g.to = g.at = point;
    gestures_.push_back(g);
}

void TouchDriver::Drag(glm::vec2 from, glm::vec2 to, double seconds, int finger) {
    Gesture g;
    g.from = g.at = from;
    g.to = to;
    g.seconds = std::max(0.0, seconds);
    g.wanted = finger;
    gestures_.push_back(g);
}

int TouchDriver::FreeFinger() const {
    for (int id = 0;; ++id) {
        if (engine::Input::IsPointerHeld(id)) continue;
        // Input may not yet report a finger put down earlier in the same Step, so the driver's own
        // gestures are checked too.
        const bool mine = std::any_of(gestures_.begin(), gestures_.end(),
                                      [id](const Gesture& g) { return g.finger == id; });
        if (!mine) return id;
    }
}

void TouchDriver::Step(double now) {
    for (auto it = gestures_.begin(); it != gestures_.end();) {
        Gesture& g = *it;
        if (g.finger < 0) {
            g.finger = g.wanted >= 0 ? g.wanted : FreeFinger();
            g.began = now;
            engine::Input::FeedPointerDown(g.finger, g.from);
            ++it;
            continue;
        }
        if (g.tap || g.moved) {
            engine::Input::FeedPointerUp(g.finger, g.to);
            it = gestures_.erase(it);
            continue;
        }
        // Progress from 0 to 1: a drag of 0.5 s begun at 2.0 is at 0.5 when now is 2.25. Zero
        // seconds gives 1 at once, which also avoids dividing by zero.
        const double f = g.seconds > 0.0 ? std::min(1.0, (now - g.began) / g.seconds) : 1.0;
        g.at = f >= 1.0 ? g.to : g.from + (g.to - g.from) * static_cast<float>(f);
        engine::Input::FeedPointerMove(g.finger, g.at);
        g.moved = f >= 1.0;
        ++it;
    }
}

void TouchDriver::Cancel() {
    // A gesture still waiting has sent no down event, so it gets no up.
    for (const Gesture& g : gestures_)
        if (g.finger >= 0) engine::Input::FeedPointerUp(g.finger, g.at);
    gestures_.clear();
}

} // namespace app
