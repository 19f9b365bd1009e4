#pragma once

#include "engine/kits/attribution/AttributionKit.h"
#include "engine/object/Component.h"
#include "engine/object/Services.h"

#include <cstdint>
#include <string>

namespace engine::kits::attribution
{
// The kit's manager component, placed on an object made from a template and kept across scene
// loads. The first one awoken becomes the kit's one instance unless the app names another. It
// holds the session values; with m_bInitializeOnCreation set it starts the session at its
// Start, so an app that sets the values after creation switches the flag off first.
class AttributionKitObject : public engine::Component
{
    ENGINE_COMPONENT(AttributionKitObject, "engine.kits.attribution.AttributionKitObject")

public:
    // A later one stays awake but is not the instance.
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::FirstWins;

    // The kit's instance, or null.
    static AttributionKitObject* Instance() { return engine::Published<AttributionKitObject>(); }
    // The app names the instance, in place of the one published (null: none).
    static void SetInstance(AttributionKitObject* i_instance);

    // Starts the kit's session with this object's values.
    void InitializeSession();

    std::string m_sApiKey;
    std::string m_sApiSecret;
    bool m_bInitializeOnCreation = true;
    std::int64_t m_iSessionTimeoutSec = 60;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::ServiceToken m_publication;
};
} // namespace engine::kits::attribution
