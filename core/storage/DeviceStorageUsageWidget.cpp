#include "core/storage/DeviceStorageUsageWidget.h"

#include "engine/time/Time.h"

namespace Brisko::Toolbox::DeviceStorage
{
void DeviceStorageUsageWidget::Init(bool /*i_showIndicator*/, bool i_showList)
{
    m_animatedIndicatorExpireTimeInSec = kAnimatedIndicatorMaxTimeInSec;
    if (engine::GameObject* indicator = AnimatedIndicator.Get())
    {
        indicator->SetActive(false);
    }
    if (UsageListDisplay* list = UsageList.Get())
    {
        list->Init();
        EnableUsageList(i_showList);
    }
}

void DeviceStorageUsageWidget::EnableUsageList(bool i_enable)
{
    UsageListDisplay* list = UsageList.Get();
    if (list != nullptr && list->enabled() != i_enable)
    {
        list->SetEnabled(i_enable);
    }
}

void DeviceStorageUsageWidget::EnableAnimatedIndicator(bool i_enable)
{
    engine::GameObject* indicator = AnimatedIndicator.Get();
    if (indicator != nullptr && indicator->activeSelf() != i_enable)
    {
        indicator->SetActive(i_enable);
    }
}

void DeviceStorageUsageWidget::TriggerAnimatedIcon()
{
    if (engine::GameObject* indicator = AnimatedIndicator.Get())
    {
        m_animatedIndicatorExpireTimeInSec = kAnimatedIndicatorMaxTimeInSec;
        indicator->SetActive(true);
    }
}

void DeviceStorageUsageWidget::OnDeviceStorageUsed(IDeviceStorageUser* i_user, EStorageOperationType i_eOperation,
                                                   const std::optional<std::string>& /*i_reason*/,
                                                   const std::optional<std::string>& i_fileName)
{
    TriggerAnimatedIcon();
    UsageListDisplay* list = UsageList.Get();
    if (list == nullptr || !list->enabled())
    {
        return;
    }
    const std::string user = i_user != nullptr ? i_user->GetID() : std::string();
    list->UpdateEntry(i_fileName, user, std::string(ToString(i_eOperation)), i_fileName.value_or(std::string()),
                      std::string());
}

void DeviceStorageUsageWidget::Update()
{
    engine::GameObject* indicator = AnimatedIndicator.Get();
    if (indicator == nullptr || !indicator->activeSelf() || m_animatedIndicatorExpireTimeInSec <= 0.0f)
    {
        return;
    }
    m_animatedIndicatorExpireTimeInSec -= engine::Time::unscaledDeltaTime();
    if (m_animatedIndicatorExpireTimeInSec <= 0.0f)
    {
        m_animatedIndicatorExpireTimeInSec = 0.0f;
        indicator->SetActive(false);
    }
}
} // namespace Brisko::Toolbox::DeviceStorage
