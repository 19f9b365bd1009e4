#pragma once

#include "core/storage/DeviceStorageTypes.h"
#include "core/storage/UsageListDisplay.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"

#include <optional>
#include <string>

namespace Brisko::Toolbox::DeviceStorage
{
// Debug display of storage use: flashes an indicator on every reported use and passes the use
// to the usage list. Listens to the storage gate once registered with it.
class DeviceStorageUsageWidget : public engine::Component, public IDeviceStorageManagerListener
{
    ENGINE_COMPONENT(DeviceStorageUsageWidget, "Brisko.Toolbox.DeviceStorage.DeviceStorageUsageWidget")

public:
    static constexpr float kAnimatedIndicatorMaxTimeInSec = 3.0f;

    // Set on the scene; each may be absent.
    engine::ObjectRef<engine::GameObject> AnimatedIndicator;
    engine::ObjectRef<UsageListDisplay> UsageList;

    // The indicator flag is not consulted.
    void Init(bool i_showIndicator, bool i_showList);
    void EnableUsageList(bool i_enable);
    void EnableAnimatedIndicator(bool i_enable);
    void TriggerAnimatedIcon();

    std::string GetID() const override { return "DeviceStorageUsageWidget"; }
    void OnDeviceStorageUsed(IDeviceStorageUser* i_user, EStorageOperationType i_eOperation,
                             const std::optional<std::string>& i_reason,
                             const std::optional<std::string>& i_fileName) override;

    [[nodiscard]] float GetIndicatorTimeLeft() const { return m_animatedIndicatorExpireTimeInSec; }

protected:
    void Update() override;

private:
    float m_animatedIndicatorExpireTimeInSec = 0.0f;
};
} // namespace Brisko::Toolbox::DeviceStorage
