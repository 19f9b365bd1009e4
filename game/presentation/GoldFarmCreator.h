#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Prefab.h"
#include "engine/object/Services.h"
#include "engine/ui/Widgets.h"

#include <string>

// A floating gold text; its animation ends by calling AnimEventEnd, which removes it.
class GoldProdController : public engine::Component
{
    ENGINE_COMPONENT(GoldProdController, "GoldProdController")

public:
    // Set on the template.
    engine::ObjectRef<engine::Text> AmountText;

    void Setup(const std::string& i_text);
    void AnimEventEnd();

protected:
    void Awake() override;
};

// The store's full-board message; its animation ends by calling AnimEventDone, which removes it.
class FullTextController : public engine::Component
{
    ENGINE_COMPONENT(FullTextController, "FullTextController")

public:
    void AnimEventDone();

protected:
    void Awake() override;
};

// Creates the floating gold texts under their parent on the HUD canvas.
class GoldFarmCreator : public engine::Component
{
    ENGINE_COMPONENT(GoldFarmCreator, "GoldFarmCreator")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static GoldFarmCreator* Instance() { return engine::Published<GoldFarmCreator>(); }

    // Set on the scene.
    engine::ObjectRef<engine::GameObject> ParentObject;
    engine::Prefab GoldProdTemplate;

    // A new text at the canvas position (x, y, 0), scale 1; null when the template makes none.
    GoldProdController* CreateSingle(float i_x, float i_y);

protected:
    void Awake() override { m_publication = engine::Publish<GoldFarmCreator>(this); }
    void OnDestroy() override { m_publication.Reset(); }

private:
    engine::ServiceToken m_publication;
};
