#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Prefab.h"
#include "engine/object/Services.h"
#include "engine/object/Vector.h"
#include "engine/routine/Routine.h"

// One flying merge effect: plays the particles among its children (duration D), flies from Origin to
// Target in D/2 seconds of game time, raises OnExperienceFXDone, and removes itself once the particles
// are over and one more frame has passed.
class ExperienceFXController : public engine::Component
{
    ENGINE_COMPONENT(ExperienceFXController, "ExperienceFXController")

public:
    static engine::Event<> OnExperienceFXDone;

    // Set by the creator.
    engine::Vector2 Origin;
    engine::Vector2 Target;

protected:
    void Start() override;

private:
    engine::Routine MoveRoutine(float i_fDuration, float i_fArrival);
};

// Creates the merge effects under their parent, flying to the level icon.
class VFXManager : public engine::Component
{
    ENGINE_COMPONENT(VFXManager, "VFXManager")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static VFXManager* Instance() { return engine::Published<VFXManager>(); }

    // Set on the scene.
    engine::Prefab MergeVFXTemplate;
    engine::ObjectRef<engine::GameObject> MergeVFXTarget;
    engine::ObjectRef<engine::GameObject> MergeVFXParent;

    // An effect from the canvas position to the target.
    void CreateMergeVFX(float i_x, float i_y);

protected:
    void Awake() override { m_publication = engine::Publish<VFXManager>(this); }
    void OnDestroy() override { m_publication.Reset(); }

private:
    engine::ServiceToken m_publication;
};
