/*
 * Brings up the Pangle kit and tells one listener how it went. Init trims the app id, writes it
 * into the kit's configuration and starts the kit; OnPangleSDKInitReturned takes the answer,
 * settles the two state flags and passes it on.
 */
#include "ads/app/PangleManager.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/kits/pangle/PangleKit.h"
#include "engine/object/ObjectRef.h"

#include <algorithm>
#include <cctype>

namespace Quellmoor::Services::Ads
{
using Brisko::Toolbox::Logging::BriskoLogger;

namespace
{
std::string Trim(const std::string& i_text)
{
    const auto isBlank = [](unsigned char i_c) { return std::isspace(i_c) != 0; };
    const auto first = std::find_if_not(i_text.begin(), i_text.end(), isBlank);
    const auto last = std::find_if_not(i_text.rbegin(), i_text.rend(), isBlank).base();
    // For "  ab " first is at 2 and last, one past the final non-blank, at 4, which gives "ab".
    // For blank text first is the end and last the beginning, so the result is empty.
    return first < last ? std::string(first, last) : std::string();
}
} // namespace

void PangleManager::Awake()
{
    m_publication = engine::Publish<PangleManager>(this);
}

void PangleManager::Init(IPangleManagerListener* i_listener)
{
    // A refused call answers its own listener and leaves the stored one in place.
    if (m_bInitialised || m_bInitialising)
    {
        if (i_listener != nullptr)
        {
            i_listener->OnPangleInitReturned(false, kReinitRefused);
        }
        return;
    }
    m_listener = i_listener;
    const std::shared_ptr<engine::kits::pangle::IPangleKit> kit = engine::kits::pangle::PangleKit::Get();
    PangleAppID = Trim(PangleAppID);
    kit->GetConfig().m_appId = PangleAppID.empty() ? std::nullopt : std::optional<std::string>(PangleAppID);
    m_bInitialising = true;
    // The answer comes on a later frame; the manager may be gone by then.
    engine::ObjectRef<PangleManager> self(this);
    kit->Start(
        [self](bool i_bSuccess, const std::string& i_message)
        {
            if (PangleManager* manager = self.Get())
            {
                manager->OnPangleSDKInitReturned(i_bSuccess, i_message);
            }
        });
}

void PangleManager::OnPangleSDKInitReturned(bool i_bSuccess, const std::string& i_message)
{
    BriskoLogger::LogFmt(TypeName(), "Pangle Init: success='{0}', message='{1}'.", i_bSuccess, i_message);
    // Both flags are settled before the listener hears, so after a failure it can call Init again
    // from its callback.
    m_bInitialised = i_bSuccess;
    m_bInitialising = false;
    if (m_listener != nullptr)
    {
        m_listener->OnPangleInitReturned(i_bSuccess, i_message);
    }
}
} // namespace Quellmoor::Services::Ads
