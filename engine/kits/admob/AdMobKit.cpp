/*
 * Holds the one kit shared by the whole process, creating the local simulation when Get finds
 * none, and renders response and error details as JSON-style text.
 */
#include "engine/kits/admob/AdMobKit.h"

#include "engine/kits/admob/LocalAdMobKit.h"

#include <mutex>

namespace engine::kits::admob
{
namespace
{
std::mutex s_mutex;
std::shared_ptr<IAdMobKit> s_kit;
} // namespace

std::string ResponseInfo::ToString() const
{
    return "{ \"ResponseId\": \"" + m_sResponseId + "\", \"MediationAdapterClassName\": \"" + m_sAdapterClassName +
           "\" }";
}

std::string AdError::ToString() const
{
    return "{ \"Code\": " + std::to_string(m_iCode) + ", \"Domain\": \"" + m_sDomain + "\", \"Message\": \"" +
           m_sMessage + "\" }";
}

std::shared_ptr<IAdMobKit> AdMobKit::Get()
{
    std::lock_guard lock(s_mutex);
    if (!s_kit)
    {
        s_kit = std::make_shared<LocalAdMobKit>();
    }
    // The caller gets shared ownership, so a later Set does not destroy a kit that is still in
    // use.
    return s_kit;
}

void AdMobKit::Set(std::shared_ptr<IAdMobKit> i_kit)
{
    std::lock_guard lock(s_mutex);
    s_kit = std::move(i_kit);
}
} // namespace engine::kits::admob
