/*
 * Shooting runs in two steps: a press only sets isShootClicked, and the next Update turns it into
 * one shoot_gunLogic call. A shot then splits in two: a bullet object is spawned at the muzzle and
 * pushed along the muzzle's axis, while a ray from the holder decides what was struck and passes
 * it to EnemyTar, which writes to the shared Referee state. The weapon is looked up again from
 * PPs::sttcSelectedWeaponNumber whenever a model or clip is needed, even after a routine's wait,
 * so no weapon pointer is kept between frames.
 */
#include "weapon/PlayerTendency.h"
#include "shared/Missing.h"
#include "shared/Tags.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "shared/Referee.h"
#include "weapon/BulletCam.h"
#include "weapon/Weapons.h"

#include "engine/core/Compat.h"
#include <cmath>
#include <iterator>

namespace game {
namespace {

// glm's quaternion constructor takes w first, so this is the identity rotation.
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

// A float in its shortest decimal form ("12.5", "7").
std::string DecimalText(float value) {
    return engine::compat::ShortestText(value);
}

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
};

// The ray from the camera through a screen pixel, starting on the near plane.
Ray ScreenPointRay(const engine::Camera& camera, glm::vec2 pixel) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // Half the view's height at depth 1; a 60 degree field of view gives tan(30) = 0.577.
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    // Maps pixels 0..width and 0..height to -1..1, then to a point at depth 1; x is also widened
    // by the aspect ratio. At 1920 x 1080 and 60 degrees the right edge lands at 0.577 * 1.778 =
    // 1.026, and the screen centre at 0.
    const glm::vec3 onNearPlane(((pixel.x / width) * 2.0f - 1.0f) * tanHalf * (width / height),
                                ((pixel.y / height) * 2.0f - 1.0f) * tanHalf, 1.0f);
    const engine::Transform& view = camera.transform();
    const glm::quat rotation = view.rotation();
    // The point has depth 1, so scaling it by nearClip puts the origin on the near plane. The
    // direction needs normalising because off-centre points are longer than 1.
    return Ray{view.position() + rotation * (onNearPlane * camera.nearClip),
               glm::normalize(rotation * onNearPlane)};
}

} // namespace

void PlayerTendency::Start() {
    playerBulletCount = 0;
    isShootClicked = false;
    const Weapon* weapon = FindWeapon(PPs::sttcSelectedWeaponNumber);
    if (!weapon) return; // no such weapon: nothing is shown
    const engine::Ref<engine::GameObject> model = ModelInHand();
    if (engine::GameObject* shown = model.Get()) shown->SetActive(true);
    // The null test skips weapons without an idle clip, which in kWeapons leaves only the 8x
    // rifle. The Alive test keeps a missing model from being reported by PlayClip here.
    if (model.Alive() && weapon->idleClip) PlayClip(model, weapon->idleClip);
}

// The label is written before the shot is fired, so a shot shows in the count one frame later:
// with 5 bullets given, the frame of the first shot still shows 5 and the next shows 4.
void PlayerTendency::Update() {
    UpdateFocusCount();
    ShowBulletsLeft();
    if (!isShootClicked) return;
    shoot_gunLogic();
    PlayOnHolder(gun_shoot_sound);
    // The latch is a flag and not a counter, so several presses between two updates give one shot.
    isShootClicked = false;
}

void PlayerTendency::OnClickgun_fire() {
    isShootClicked = true;
}

void PlayerTendency::ShowBulletsLeft() {
    engine::Text* label = txtShootCount.Get();
    if (!label) return Missing(logtag::kWeapon, "PlayerTendency::ShowBulletsLeft", "label");
    const int allowance = GameLoader::CurrentLevelRule(GameLoader::LevelGivenBullet);
    label->text = std::to_string(allowance - playerBulletCount);
}

// The crosshair's rest on one person: seconds summed while the screen-centre ray stays on the
// same body, starting over once it passes the level's threshold. Nothing in the game acts on it.
void PlayerTendency::UpdateFocusCount() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return Missing(logtag::kWeapon, "PlayerTendency::UpdateFocusCount", "camera");
    const glm::vec2 centre(static_cast<float>(engine::Screen::width() / 2),
                           static_cast<float>(engine::Screen::height() / 2));
    const Ray ray = ScreenPointRay(*camera, centre);
    engine::RaycastHit focus;
    // A miss, or a hit on something not tagged as a body, leaves both the name and the sum as they
    // were. The count is paused, not cleared: 0.4 s on a body, a look away and a return to the
    // same name goes on from 0.4.
    if (!engine::Physics::Raycast(ray.origin, ray.direction, focus)) return;
    const engine::GameObject* struck = focus.gameObject();
    if (!struck || !struck->CompareTag(tags::kPersonBody)) return;

    fcurr_goname = struck->name();
    // Bodies are told apart by object name alone. The first frame on a new name only restarts the
    // sum and adds no time.
    if (fcurr_goname != prev_goname) {
        prev_goname = fcurr_goname;
        crosshairFocusTime = 0.0f;
        return;
    }
    crosshairFocusTime += engine::Time::deltaTime();
    if (crosshairFocusTime > Time_EnemyTakeShootPos) crosshairFocusTime = 0.0f;
}

void PlayerTendency::shoot_gunLogic() {
    // This is the holder's axis and serves the hit ray; the bullet below takes its position,
    // rotation and push from the muzzle.
    const glm::vec3 direction = transform().forward();
    PlayFireClip();
    engine::GameObject* muzzle = golistartpos.Get();
    // Without a muzzle the fire clip has already started, but no bullet is spawned or counted and
    // no ray is cast.
    if (!muzzle) return Missing(logtag::kWeapon, "PlayerTendency::shoot_gunLogic", "muzzle");
    engine::GameObject* shot = engine::Instantiate(bullet_shot, muzzle->transform().position(),
                                                   muzzle->transform().rotation());
    if (!shot) return;
    // Counted only once the bullet exists, so a failed spawn costs the player nothing.
    playerBulletCount += 1;
    if (engine::Rigidbody* body = shot->GetComponent<engine::Rigidbody>())
        body->AddForce(muzzle->transform().forward() * kBulletPush);
    // The source is added to the bullet itself, so this sound is separate from gun_shoot_sound,
    // which Update plays on the holder.
    shot->AddComponent<engine::AudioSource>()->PlayOneShot(bulletSound1);
    CastShotRay(direction);
}

void PlayerTendency::PlayFireClip() {
    const Weapon* weapon = FindWeapon(PPs::sttcSelectedWeaponNumber);
    if (!weapon) return;
    PlayClip(ModelInHand(), weapon->fireClip);
    // In kWeapons only the 8x rifle has a bolt clip, so the other weapons start no follow-up
    // routine.
    if (weapon->boltClip) StartRoutine(gun_animation());
}

engine::Ref<engine::GameObject> PlayerTendency::ModelInHand() const {
    // The models the scene gives in the four fields, by weapon number; a weapon numbered past
    // them is its row's model found by name under the holder.
    static constexpr engine::Ref<engine::GameObject> PlayerTendency::*kModels[] = {
        &PlayerTendency::Gun1, &PlayerTendency::Gun2, &PlayerTendency::Gun3, &PlayerTendency::Gun4};
    const int number = PPs::sttcSelectedWeaponNumber;
    const Weapon* weapon = FindWeapon(number);
    if (!weapon) return {};
    // FindWeapon has already turned away negative numbers, so the cast cannot wrap round. The four
    // fields cover the four rows of kWeapons; the lookup by name below is reached only once that
    // table has a fifth row.
    if (static_cast<size_t>(number) < std::size(kModels))
        return this->*kModels[static_cast<size_t>(number)];
    return engine::Ref<engine::GameObject>(gameObject().FindChild(weapon->model));
}

void PlayerTendency::CastShotRay(const glm::vec3& direction) {
    // The result goes into the member hit, because EnemyTar reads hit.point from there to place
    // the blood.
    if (!engine::Physics::Raycast(transform().position(), direction, hit)) return;
    // Called before EnemyTar, so it runs before this shot can raise civilianHits or set
    // isGameOver.
    BulletCam::Consider(gameObject(), hit);
    engine::Collider* struck = hit.collider();
    if (!struck) return;
    EnemyTar(*struck);
    if (const engine::GameObject* object = hit.gameObject())
        engine::Log::Line(DecimalText(hit.distance) + "Hit Here :  " + object->name());
}

// The count and the blood come before the referee lookup, so they happen even if the holder has no
// Referee; isGameOver is then left unchanged. CheckForManDead runs before the flag is set here, so
// code that tests isGameOver inside it sees the earlier value.
void PlayerTendency::EnemyTar(engine::Collider& collider) {
    const std::string tag = collider.gameObject().tag();
    engine::Log::Line(tag + " this is with bullet touched");
    if (tag != tags::kPersonBody && tag != tags::kPersonHead) return;

    // Anyone the shot ray strikes is someone who must not be shot: the level is lost.
    Referee::civilianHits += 1;
    engine::Instantiate(bloodHitPrtcl, hit.point, kNoRotation);
    engine::Instantiate(bloodSpray, hit.point, kNoRotation);
    Referee* referee = gameObject().GetComponent<Referee>();
    if (!referee) return Missing(logtag::kWeapon, "PlayerTendency::EnemyTar", "referee");
    referee->CheckForManDead();
    // At once, so that the referee's other end-of-level rules stop from this frame on.
    Referee::isGameOver = true;
}

engine::Routine PlayerTendency::gun_animation() {
    co_await engine::wait(1.5f);
    // Looked up after the wait, because the selected number may have changed in those 1.5 seconds.
    // If the bolt clip cannot be played, the routine ends without the reload sound or the return
    // to idle.
    const Weapon* weapon = FindWeapon(PPs::sttcSelectedWeaponNumber);
    if (!weapon || !weapon->boltClip || !PlayClip(ModelInHand(), weapon->boltClip)) co_return;
    StartRoutine(gun_reload_animation());
    PlayOnHolder(Gun_reload_sound);
}

engine::Routine PlayerTendency::gun_reload_animation() {
    // Counted from the start of the bolt, so the idle clip comes back about 3.5 s after the shot.
    co_await engine::wait(2.0f);
    const Weapon* weapon = FindWeapon(PPs::sttcSelectedWeaponNumber);
    if (weapon && weapon->idleClip) PlayClip(ModelInHand(), weapon->idleClip);
}

void PlayerTendency::PlayOnHolder(const engine::AudioClip& clip) {
    if (engine::AudioSource* source = gameObject().GetComponent<engine::AudioSource>())
        source->PlayOneShot(clip);
}

// A missing model and a missing Animation take the same path: one report and false. gun_animation
// uses the result to decide whether to go on; the other callers ignore it.
bool PlayerTendency::PlayClip(const engine::Ref<engine::GameObject>& weapon, const char* clip) {
    engine::GameObject* model = weapon.Get();
    engine::Animation* motion = model ? model->GetComponent<engine::Animation>() : nullptr;
    if (!motion) {
        Missing(logtag::kWeapon, "PlayerTendency::PlayClip", "motion");
        return false;
    }
    motion->Play(clip);
    return true;
}

void PlayerTendency::Register() {
    // The strings are separate from the member names, and some differ: "blood_particals",
    // "gun_point_partical", "cuve" and "bloodSpry". Renaming a member must leave its string alone.
    // Calling the shoot_gunLogic operation fires at once, without the latch or the holder's shot
    // sound.
    engine::ClassRegistry::Register<PlayerTendency>("PlayerTendency")
        .Field("bullet", &PlayerTendency::bullet)
        .Field("bullet_shot", &PlayerTendency::bullet_shot)
        .Field("blood_particals", &PlayerTendency::blood_particles)
        .Field("gun_point_partical", &PlayerTendency::gun_point_particle)
        .Field("golistartpos", &PlayerTendency::golistartpos)
        .Field("gun_shoot_sound", &PlayerTendency::gun_shoot_sound)
        .Field("Gun_reload_sound", &PlayerTendency::Gun_reload_sound)
        .Field("bulletSound1", &PlayerTendency::bulletSound1)
        .Field("bulletSound2", &PlayerTendency::bulletSound2)
        .Field("cuve", &PlayerTendency::cube)
        .Field("txtShootCount", &PlayerTendency::txtShootCount)
        .Field("bloodHitPrtcl", &PlayerTendency::bloodHitPrtcl)
        .Field("bloodSpry", &PlayerTendency::bloodSpray)
        .Field("Gun1", &PlayerTendency::Gun1)
        .Field("Gun2", &PlayerTendency::Gun2)
        .Field("Gun3", &PlayerTendency::Gun3)
        .Field("Gun4", &PlayerTendency::Gun4)
        .Operation("OnClickgun_fire", &PlayerTendency::OnClickgun_fire)
        .Operation("shoot_gunLogic", &PlayerTendency::shoot_gunLogic);
}

void PlayerTendency::ResetShared() {
    // canEnemyShoot is a reference to EnemyTendency's flag, so this clears the gunmen's own value.
    canEnemyShoot = false;
    Time_EnemyTakeShootPos = 1.0f;
    playerBulletCount = 0;
}

} // namespace game
