/*
 * Turns a pace's figures into aiming errors and waits, drawn from one generator that is reseeded
 * for every level. For the expert pace, Aim fixes an error and a reaction when the target changes,
 * ReadyToFire measures the wait, and Fired or AimAgain starts the next one. TypicalHand keeps no
 * state and draws from the same dice, so adding, dropping or reordering a draw changes those that
 * follow it.
 */
#include "app/Pace.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace app {

std::optional<Pace> Pace::Named(const std::string& name) {
    Pace p;
    if (name == "fast") return p;
    if (name == "expert" || name == "human") {
        p.expert = true;
        return p;
    }
    if (name == "typical") {
        p.typical = true;
        return p;
    }
    if (name == "idle") {
        p.idle = true;
        return p;
    }
    return std::nullopt;
}

PaceKeeper::PaceKeeper(Pace pace) : pace_(pace), dice_(pace.seed) {}

void PaceKeeper::StartLevel(int level) {
    // Each level has dice of its own, so one level's misses do not shift the next one's.
    std::seed_seq seq{pace_.seed, static_cast<unsigned>(level)};
    dice_.seed(seq);
    target_ = {};
    since_.reset();
    reaction_ = 0.0;
}

// Solves that formula for s: a share of 0.9 gives 1 / sqrt(4.605), about 0.466. The clamp keeps
// the logarithm finite and the divisor above zero.
float PaceKeeper::SpreadFor(float onTargetShare) {
    // Rayleigh: P(r <= 1) = 1 - exp(-1 / (2 s^2)) = share.
    const float share = std::clamp(onTargetShare, 0.01f, 0.999f);
    return 1.0f / std::sqrt(-2.0f * std::log(1.0f - share));
}

ViewAngles PaceKeeper::DrawError() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float spread = SpreadFor(pace_.onTargetShare);
    const float size = spread * std::sqrt(-2.0f * std::log(1.0f - unit(dice_)));
    const float turn = 6.2831853f * unit(dice_);
    return {size * std::cos(turn), size * std::sin(turn)};
}

ViewAngles PaceKeeper::Aim(const engine::GameObject& target, ViewAngles exact, float fieldOfView,
                           float turn) {
    if (!pace_.expert) return exact;
    // The error holds while the target stays the same, so repeated drags converge on one point
    // instead of chasing a new one each frame.
    if (target_.Get() != &target) {
        target_ = engine::Ref<engine::GameObject>(const_cast<engine::GameObject*>(&target));
        // With a 60 degree view, 5 pixels become 5 * 60 / 720, about 0.42 degrees.
        unit_ = pace_.aimErrorPixels * fieldOfView / 720.0f;
        const ViewAngles e = DrawError();
        error_ = {e.yaw * unit_, e.pitch * unit_};
        std::uniform_real_distribution<double> reaction(pace_.reactionMin, pace_.reactionMax);
        reaction_ = reaction(dice_) + pace_.secondsPerDegree * std::abs(turn);
    }
    // A degree of yaw sweeps less of the view the more it looks up or down.
    const float across = std::max(0.2f, std::cos(exact.pitch * 0.017453293f));
    // At a pitch of 60 degrees the yaw error doubles; the floor of 0.2 caps the stretch at five
    // times.
    return {exact.yaw + error_.yaw / across, exact.pitch + error_.pitch};
}

bool PaceKeeper::ReadyToFire(double now) {
    if (pace_.idle) return false;
    if (!pace_.expert) return true;
    if (!since_) since_ = now;
    return now - *since_ >= reaction_;
}

// The target is kept, so the next Aim returns this new error rather than drawing another.
void PaceKeeper::AimAgain(double now) {
    if (!pace_.expert) return;
    const ViewAngles e = DrawError();
    error_ = {e.yaw * unit_, e.pitch * unit_};
    std::uniform_real_distribution<double> reaction(pace_.reactionMin, pace_.reactionMax);
    reaction_ = reaction(dice_);
    since_ = now;
}

// The old reaction stays in force until Aim meets the next target, so Aim has to come before
// ReadyToFire.
void PaceKeeper::Fired(double now) {
    since_ = now;
    // The next target is a new one even when it is the same bottle again.
    target_ = {};
}

float TypicalHand::PixelsPerMillimetre(int height) {
    return kPhonePixelsPerInch / 25.4f * static_cast<float>(std::max(1, height)) / kPhoneHeight;
}

glm::vec2 TypicalHand::DragEnd(PaceKeeper& keeper, glm::vec2 from, glm::vec2 to, bool primary,
                               int height) {
    const Pace& p = keeper.pace();
    std::normal_distribution<float> normal(0.0f, 1.0f);
    const glm::vec2 along = to - from;
    const float perMm = PixelsPerMillimetre(height);
    float gain = 1.0f, error = 0.0f;
    if (primary) {
        gain = 1.0f + p.overshoot + p.overshootSpread * normal(keeper.dice());
        error = p.fingerErrorMm * perMm;
    } else {
        // At a height of 720, a 100 pixel correction has a deviation of 20 + 1.05 pixels per axis.
        error = p.correctionShare * glm::length(along) + p.tremorMm * perMm;
    }
    const glm::vec2 off{error * normal(keeper.dice()), error * normal(keeper.dice())};
    return from + along * gain + off;
}

double TypicalHand::ChoiceDelay(PaceKeeper& keeper) {
    const Pace& p = keeper.pace();
    std::normal_distribution<double> choice(p.choiceSeconds, p.choiceSpread);
    // With the default figures the choice stays within 0.2 to 0.8 s, which bounds the normal
    // draw's tails and makes the whole delay 0.45 to 1.05 s.
    return p.reactSeconds +
           std::clamp(choice(keeper.dice()), 0.5 * p.choiceSeconds, 2.0 * p.choiceSeconds);
}

double TypicalHand::AimedTouch(PaceKeeper& keeper) {
    const Pace& p = keeper.pace();
    std::uniform_real_distribution<double> aimed(p.aimedMin, p.aimedMax);
    return aimed(keeper.dice());
}

float TypicalHand::Acceptance(PaceKeeper& keeper) {
    const Pace& p = keeper.pace();
    std::uniform_real_distribution<float> accept(p.acceptMin, p.acceptMax);
    return accept(keeper.dice());
}

float TypicalHand::SeeingError(PaceKeeper& keeper) {
    std::normal_distribution<float> normal(0.0f, 1.0f);
    return normal(keeper.dice());
}

} // namespace app
