/*
 * Spawns merge effects and flies each one to its target. CreateMergeVFX instantiates the template
 * and fills in Origin and Target, which must be set before Start reads them to place the object
 * and launch MoveRoutine. The routine moves the object frame by frame, raises the static event on
 * arrival, then waits out the particles and destroys the object.
 */
#include "game/presentation/ExperienceFXController.h"

#include "engine/render/Animator.h"
#include "engine/time/Time.h"

#include <algorithm>

engine::Event<> ExperienceFXController::OnExperienceFXDone;

void ExperienceFXController::Start()
{
    transform().SetPosition({Origin.x, Origin.y, 0.0f});
    float duration = 0.0f;
    if (auto* particles = gameObject().GetComponentInChildren<engine::ParticleSystem>())
    {
        particles->Play();
        duration = std::max(particles->duration(), 0.0f);
    }
    // Particles of 2 s give a flight of 1 s; without a particle system both values are 0.
    StartCoroutine(MoveRoutine(duration, duration * 0.5f));
}

engine::Routine ExperienceFXController::MoveRoutine(float i_fDuration, float i_fArrival)
{
    const engine::Vector3 from{Origin.x, Origin.y, 0.0f};
    const engine::Vector3 to{Target.x, Target.y, 0.0f};
    float timer = 0.0f;
    // With an arrival of 0 the body still runs at least once, since 0 <= 0, so the object reaches
    // Target before the event is raised.
    while (timer <= i_fArrival)
    {
        timer += engine::Time::deltaTime();
        // Particles of no duration arrive at once.
        const float t = i_fArrival > 0.0f ? std::min(timer / i_fArrival, 1.0f) : 1.0f;
        transform().SetPosition(engine::Vector3::Lerp(from, to, t));
        co_await engine::WaitForEndOfFrame();
    }
    OnExperienceFXDone.Raise();
    co_await engine::WaitForSeconds(i_fDuration - i_fArrival);
    co_await engine::WaitForEndOfFrame();
    engine::Destroy(&gameObject());
}

void VFXManager::CreateMergeVFX(float i_x, float i_y)
{
    engine::ObjectRef<engine::GameObject> effect = engine::InstantiateObject(MergeVFXTemplate);
    if (!effect)
    {
        return;
    }
    effect->SetParent(MergeVFXParent.Get(), true);
    effect->transform().SetLocalScale(engine::Vector3::One());
    if (auto* flight = effect->GetComponent<ExperienceFXController>())
    {
        flight->Origin = {i_x, i_y};
        const engine::Vector3 target = MergeVFXTarget ? MergeVFXTarget->transform().position() : engine::Vector3();
        flight->Target = {target.x, target.y};
    }
}
