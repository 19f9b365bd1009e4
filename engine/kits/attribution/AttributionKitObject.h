#pragma once

#include "engine/kits/attribution/AttributionKit.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"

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
    // The kit's instance, or null.
    static AttributionKitObject* Instance() { return ms_instance.Get(); }
    static void SetInstance(AttributionKitObject* i_instance)
    {
        ms_instance = engine::ObjectRef<AttributionKitObject>(i_instance);
    }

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
    static engine::ObjectRef<AttributionKitObject> ms_instance;
};
} // namespace engine::kits::attribution
