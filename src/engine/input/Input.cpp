/*
 * Queues raw pointer events as they are fed and replays them, once per Sample, onto the touch list
 * kept from the frame before. The held list follows the feed at once, while the touch lists change
 * only in Sample. An event that would hide a phase already set this frame goes back into the queue
 * for the next Sample. Sample ends by deriving the game's list from the raw one. All of this state
 * belongs to the current Context.
 */
#include "engine/input/Input.h"

#include "engine/core/Context.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
enum class EventKind { Down, Move, Up, Cancel };
struct Event {
    EventKind kind;
    int fingerId;
    glm::vec2 position;
    // Sample count at the time of queueing; it stays with the event even if the event is deferred.
    long fed;
};
struct Held {
    int fingerId;
    glm::vec2 position;
};

struct InputState {
    std::vector<Touch> touches;
    std::vector<Touch> gameTouches;
    // An id stays here until its touch is over, even if the interface lets go of the input
    // earlier.
    std::vector<int> hiddenFromGame; // fingers the game does not see
    bool uiExclusive = false;
    std::vector<Event> pending;
    std::vector<Held> held; // fingers down in the feed's own view
    bool backKeyDown = false;
    int pendingBackPresses = 0;
    long samples = 0;
};

InputState& State() {
    return Context::Current().Get<InputState>();
}

Touch* FindTouch(std::vector<Touch>& touches, int fingerId) {
    for (Touch& t : touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
Held* FindHeld(InputState& s, int fingerId) {
    for (Held& h : s.held)
        if (h.fingerId == fingerId) return &h;
    return nullptr;
}

void Push(InputState& s, EventKind kind, int fingerId, glm::vec2 position) {
    // A run of moves of one finger between two samples only matters for where it ended.
    if (kind == EventKind::Move) {
        // The search passes over other fingers' events but stops at this finger's latest one. A
        // move is therefore never merged across a Down or Up, which would put it into the wrong
        // touch.
        for (auto it = s.pending.rbegin(); it != s.pending.rend(); ++it) {
            if (it->fingerId != fingerId) continue;
            if (it->kind == EventKind::Move) {
                it->position = position;
                return;
            }
            break;
        }
    }
    s.pending.push_back(Event{kind, fingerId, position, s.samples});
}

void SplitGameView(InputState& s) {
    s.gameTouches.clear();
    std::erase_if(s.hiddenFromGame, [&s](int id) { return !FindTouch(s.touches, id); });
    for (const Touch& t : s.touches) {
        const bool over = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A hidden touch leaves with its final phase unseen by the game; dropping the id then lets
        // the finger's next touch through.
        if (Contains(s.hiddenFromGame, t.fingerId)) {
            if (over) std::erase(s.hiddenFromGame, t.fingerId);
            continue;
        }
        if (!s.uiExclusive || over) {
            s.gameTouches.push_back(t);
            continue;
        }
        s.hiddenFromGame.push_back(t.fingerId);
        if (t.phase == TouchPhase::Began) continue; // the game never learns of it
        // Changes a copy, so the raw list keeps the real phase for the interface.
        Touch lost = t;
        lost.phase = TouchPhase::Canceled;
        s.gameTouches.push_back(lost);
    }
}
} // namespace

int Input::touchCount() {
    return static_cast<int>(State().gameTouches.size());
}

const std::vector<Touch>& Input::touches() {
    return State().gameTouches;
}

bool Input::backKeyDown() {
    const InputState& s = State();
    return s.backKeyDown && !s.uiExclusive;
}

const std::vector<Touch>& Input::uiTouches() {
    return State().touches;
}

void Input::SetUiExclusive(bool on) {
    State().uiExclusive = on;
}

bool Input::uiExclusive() {
    return State().uiExclusive;
}

long Input::samples() {
    return State().samples;
}

const Touch& Input::GetTouch(int index) {
    assert(index >= 0 && index < touchCount() && "touch index out of range");
    // Returned where assert is compiled out; static, so the reference stays valid.
    static const Touch none{-1, glm::vec2(0.0f), glm::vec2(0.0f), TouchPhase::Canceled};
    if (index < 0 || index >= touchCount()) return none;
    return State().gameTouches[static_cast<size_t>(index)];
}

bool Input::IsPointerHeld(int fingerId) {
    return FindHeld(State(), fingerId) != nullptr;
}

void Input::FeedPointerDown(int fingerId, glm::vec2 position) {
    InputState& s = State();
    if (Held* h = FindHeld(s, fingerId)) {
        // Queue the lift before the erase, which invalidates h. Removing the old entry keeps one
        // Held per finger.
        Push(s, EventKind::Up, fingerId, h->position);
        std::erase_if(s.held, [fingerId](const Held& x) { return x.fingerId == fingerId; });
    }
    s.held.push_back(Held{fingerId, position});
    Push(s, EventKind::Down, fingerId, position);
}

void Input::FeedPointerMove(int fingerId, glm::vec2 position) {
    InputState& s = State();
    Held* h = FindHeld(s, fingerId);
    if (!h) return;
    h->position = position;
    Push(s, EventKind::Move, fingerId, position);
}

void Input::FeedPointerUp(int fingerId, glm::vec2 position) {
    InputState& s = State();
    if (!FindHeld(s, fingerId)) return;
    std::erase_if(s.held, [fingerId](const Held& x) { return x.fingerId == fingerId; });
    Push(s, EventKind::Up, fingerId, position);
}

void Input::FeedBackKey() {
    ++State().pendingBackPresses;
}

void Input::FeedCancelAll() {
    InputState& s = State();
    for (const Held& h : s.held)
        Push(s, EventKind::Cancel, h.fingerId, h.position);
    // Later moves and lifts of these fingers are ignored until a new down.
    s.held.clear();
}

void Input::Sample() {
    InputState& s = State();
    ++s.samples;
    // Finished touches must go before the replay, or a new Down of the same finger would find the
    // old touch.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }

    // A finger whose touch changed phase this frame takes its further events in the next
    // frame, so that every phase is seen; the other fingers go on.
    std::vector<int> waiting;
    std::vector<Event> later;
    // Blocking the finger as well keeps its later events behind this one, in order.
    auto defer = [&](const Event& e) {
        later.push_back(e);
        if (!Contains(waiting, e.fingerId)) waiting.push_back(e.fingerId);
    };

    // Two quick taps in one spot, queued as Down, Up, Down, Up, take four Samples: Began, Ended,
    // Began, Ended.
    for (const Event& e : s.pending) {
        if (Contains(waiting, e.fingerId)) {
            later.push_back(e);
            continue;
        }
        Touch* t = FindTouch(s.touches, e.fingerId);
        switch (e.kind) {
        case EventKind::Down:
            if (t) { // the feed lost a lift: end the old touch first
                t->phase = TouchPhase::Ended;
                defer(e);
                break;
            }
            s.touches.push_back(
                Touch{e.fingerId, e.position, glm::vec2(0.0f), TouchPhase::Began, e.fed});
            waiting.push_back(e.fingerId);
            break;
        case EventKind::Move:
            if (!t) break;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase =
                t->deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
            break;
        case EventKind::Up:
        case EventKind::Cancel:
            if (!t) break;
            // For a touch at x = 10 with a Move to 14 and an Up at 15, this frame shows Moved with
            // delta 4 + 1 = 5. The Up waits, and the next frame finds delta 0 and the same
            // position, so it ends.
            if (t->phase == TouchPhase::Moved || t->position != e.position) {
                // The movement shows this frame; the lift in the next.
                if (t->position != e.position) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    t->phase = TouchPhase::Moved;
                }
                defer(e);
                break;
            }
            t->phase = e.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            waiting.push_back(e.fingerId);
            break;
        }
    }
    // Deferred events stay ahead of anything fed from now on.
    s.pending = std::move(later);

    s.backKeyDown = s.pendingBackPresses > 0;
    // Uses up one press per frame, so two presses between frames show in two successive frames.
    if (s.backKeyDown) --s.pendingBackPresses;
    // Runs last because it copies the final phases and positions.
    SplitGameView(s);
}

} // namespace engine
