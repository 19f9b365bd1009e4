#pragma once

#include "core/toolbox/logging/IBriskoLoggerUser.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace Brisko::GameFeatures::AssetBundleSystem
{

// Shows one call of each kind when it starts: the bundle loads happen once their bundles arrive.
class AssetBundleSystemExample : public engine::Component, public Toolbox::Logging::IBriskoLoggerUser
{
    ENGINE_COMPONENT(AssetBundleSystemExample, "Brisko.GameFeatures.AssetBundleSystem.AssetBundleSystemExample")

public:
    void Start() override;
    std::string GetLoggerUserTypeName() const override { return "AssetBundleSystemExample"; }

private:
    // Not copied with the component.
    std::unique_ptr<std::vector<engine::Subscription>> m_subscriptions =
        std::make_unique<std::vector<engine::Subscription>>();
};

// Starts the system after a second, loads the "sphere" template of "test_template" and, once the essential
// bundles are in, the "GlossanStructure" text of "localisation", logging every event; spins about z.
// The template is a scene description: instantiating it loads its registered scene additively.
class AssetBundleSystemTesting : public engine::Component, public Toolbox::Logging::IBriskoLoggerUser
{
    ENGINE_COMPONENT(AssetBundleSystemTesting, "Brisko.GameFeatures.AssetBundleSystem.AssetBundleSystemTesting")

public:
    void Start() override;
    void LateUpdate() override;
    std::string GetLoggerUserTypeName() const override { return "AssetBundleSystemTesting"; }

    engine::Routine WaitAndUnload();

private:
    engine::Routine StartRoutine();
    // Kept out of the routine body: the handlers are lambdas.
    void SubscribeAndStart();

    // Not copied with the component.
    std::unique_ptr<std::vector<engine::Subscription>> m_subscriptions =
        std::make_unique<std::vector<engine::Subscription>>();
};

} // namespace Brisko::GameFeatures::AssetBundleSystem
