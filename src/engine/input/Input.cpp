#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
Touch* FindTouch(std::vector<Touch>& touches, int fingerId) {
    for (Touch& t : touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
} // namespace

const Touch& Input::GetTouch(int index) {
    assert(index >= 0 && index < touchCount() && "touch index out of range");
    static const Touch none{-1, glm::vec2(0.0f), glm::vec2(0.0f), TouchPhase::Canceled};
    if (index < 0 || index >= touchCount()) return none;
    return gameTouches_[static_cast<size_t>(index)];
}

Input::Held* Input::FindHeld(int fingerId) {
    for (Held& h : held_)
        if (h.fingerId == fingerId) return &h;
    return nullptr;
}

bool Input::IsPointerHeld(int fingerId) {
    return FindHeld(fingerId) != nullptr;
}

void Input::Push(EventKind kind, int fingerId, glm::vec2 position) {
    // A run of moves of one finger between two samples only matters for where it ended.
    if (kind == EventKind::Move) {
        for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
            if (it->fingerId != fingerId) continue;
            if (it->kind == EventKind::Move) {
                it->position = position;
                return;
            }
            break;
        }
    }
    pending_.push_back(Event{kind, fingerId, position, samples_});
}

void Input::FeedPointerDown(int fingerId, glm::vec2 position) {
    if (Held* h = FindHeld(fingerId)) {
        Push(EventKind::Up, fingerId, h->position);
        std::erase_if(held_, [fingerId](const Held& x) { return x.fingerId == fingerId; });
    }
    held_.push_back(Held{fingerId, position});
    Push(EventKind::Down, fingerId, position);
}

void Input::FeedPointerMove(int fingerId, glm::vec2 position) {
    Held* h = FindHeld(fingerId);
    if (!h) return;
    h->position = position;
    Push(EventKind::Move, fingerId, position);
}

void Input::FeedPointerUp(int fingerId, glm::vec2 position) {
    if (!FindHeld(fingerId)) return;
    std::erase_if(held_, [fingerId](const Held& x) { return x.fingerId == fingerId; });
    Push(EventKind::Up, fingerId, position);
}

void Input::FeedBackKey() {
    ++pendingBackPresses_;
}

void Input::FeedCancelAll() {
    for (const Held& h : held_)
        Push(EventKind::Cancel, h.fingerId, h.position);
    held_.clear();
}

void Input::Sample() {
    ++samples_;
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }

    // A finger whose touch changed phase this frame takes its further events in the next
    // frame, so that every phase is seen; the other fingers go on.
    std::vector<int> waiting;
    std::vector<Event> later;
    auto defer = [&](const Event& e) {
        later.push_back(e);
        if (!Contains(waiting, e.fingerId)) waiting.push_back(e.fingerId);
    };

    for (const Event& e : pending_) {
        if (Contains(waiting, e.fingerId)) {
            later.push_back(e);
            continue;
        }
        Touch* t = FindTouch(touches_, e.fingerId);
        switch (e.kind) {
        case EventKind::Down:
            if (t) { // the feed lost a lift: end the old touch first
                t->phase = TouchPhase::Ended;
                defer(e);
                break;
            }
            touches_.push_back(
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
    pending_ = std::move(later);

    backKeyDown_ = pendingBackPresses_ > 0;
    if (backKeyDown_) --pendingBackPresses_;
    SplitGameView();
}

void Input::SplitGameView() {
    gameTouches_.clear();
    std::erase_if(hiddenFromGame_, [](int id) { return !FindTouch(touches_, id); });
    for (const Touch& t : touches_) {
        const bool over = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (Contains(hiddenFromGame_, t.fingerId)) {
            if (over) std::erase(hiddenFromGame_, t.fingerId);
            continue;
        }
        if (!uiExclusive_ || over) {
            gameTouches_.push_back(t);
            continue;
        }
        hiddenFromGame_.push_back(t.fingerId);
        if (t.phase == TouchPhase::Began) continue; // the game never learns of it
        Touch lost = t;
        lost.phase = TouchPhase::Canceled;
        gameTouches_.push_back(lost);
    }
}

void Input::Reset() {
    touches_.clear();
    gameTouches_.clear();
    hiddenFromGame_.clear();
    uiExclusive_ = false;
    pending_.clear();
    held_.clear();
    backKeyDown_ = false;
    pendingBackPresses_ = 0;
}

} // namespace engine
