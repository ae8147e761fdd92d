#include "weapon/BulletCam.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "progress/GameLoader.h"
#include "shared/Referee.h"
#include "targets/BottleDestroy.h"
#include "targets/ScoreCollection.h"

#include <algorithm>

namespace game {

bool BulletCam::BreaksLastBottle(const engine::RaycastHit& hit) {
    if (Referee::isGameOver || Referee::isLevelFinish) return false;
    const engine::GameObject* struck = hit.gameObject();
    if (!struck || !struck->GetComponent<BottleDestroy>()) return false;
    return ScoreCollection::score + 1 >=
           GameLoader::CurrentLevelRule(GameLoader::LevelFinishNeedShoot);
}

void BulletCam::Consider(engine::GameObject& holder, const engine::RaycastHit& hit) {
    if (!allowed || !BreaksLastBottle(hit)) return;
    BulletCam* cam = holder.GetComponent<BulletCam>();
    if (!cam) cam = holder.AddComponent<BulletCam>();
    cam->Begin();
}

void BulletCam::Begin() {
    if (running_) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    running_ = true;
    showing = true;
    broken_ = false;
    startedAt_ = engine::Time::UnscaledNow();
    endsAt_ = startedAt_ + kFlightRealSeconds + kRealSeconds;
    baseView_ = shownView_ = camera->fieldOfView;
    engine::Time::SetTimeScale(kFlightScale);
}

void BulletCam::End() {
    if (!running_) return;
    running_ = false;
    showing = false;
    engine::Camera* camera = engine::Camera::Main();
    // The aim's own view comes back unless something (the scope) has set another meanwhile.
    if (camera && camera->fieldOfView == shownView_) camera->fieldOfView = baseView_;
    // A pause or the result panel that stopped time keeps it stopped.
    const float scale = engine::Time::timeScale();
    if (scale == kTimeScale || scale == kFlightScale) engine::Time::SetTimeScale(1.0f);
}

void BulletCam::LateUpdate() {
    if (!running_) return;
    for (const engine::Touch& touch : engine::Input::uiTouches())
        if (touch.phase == engine::TouchPhase::Began) return End();
    const double now = engine::Time::UnscaledNow();
    // The break (or the longest flight) starts the second stage: a second more, less slowed.
    const bool broke =
        ScoreCollection::score >= GameLoader::CurrentLevelRule(GameLoader::LevelFinishNeedShoot) ||
        Referee::isLevelFinish || Referee::isGameOver;
    if (!broken_ && (broke || now - startedAt_ >= kFlightRealSeconds)) {
        broken_ = true;
        endsAt_ = now + kRealSeconds;
        if (engine::Time::timeScale() == kFlightScale) engine::Time::SetTimeScale(kTimeScale);
    }
    const double left = endsAt_ - now;
    engine::Camera* camera = engine::Camera::Main();
    if (left <= 0.0 || !camera) return End();
    // The scope's animation may have set a view of its own this frame: that is the new base.
    if (camera->fieldOfView != shownView_) baseView_ = camera->fieldOfView;
    // Closes in over the flight (or over its first half second) and holds on the burst.
    const float done = static_cast<float>(std::min(1.0, (now - startedAt_) / 0.5));
    // Eases in so the close-up settles instead of stopping dead.
    const float eased = 1.0f - (1.0f - done) * (1.0f - done);
    shownView_ = baseView_ * (1.0f - (1.0f - kNarrowest) * std::clamp(eased, 0.0f, 1.0f));
    camera->fieldOfView = shownView_;
}

void BulletCam::OnDisable() {
    End();
}

void BulletCam::Register() {
    engine::ClassRegistry::Register<BulletCam>("BulletCam");
}

} // namespace game
