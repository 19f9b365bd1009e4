/*
 * Holds the process-wide Pangle kit behind a mutex and answers start calls through the current
 * engine's main-thread queue. The local kit decides the outcome at once and posts it, while the
 * fake one keeps the completion until Complete supplies an outcome. Either way the completion is
 * dropped when no engine is current at the moment of posting.
 */
#include "engine/kits/pangle/PangleKit.h"

#include "engine/object/Engine.h"

#include <mutex>

namespace engine::kits::pangle
{
namespace
{
std::mutex s_mutex;
std::shared_ptr<IPangleKit> s_kit;

// Hands the completion to the current engine's frame loop (dropped without an engine).
void CompleteNextFrame(std::function<void(bool, const std::string&)> i_onComplete, bool i_bSuccess,
                       std::string i_message)
{
    Engine* engine = Engine::Current();
    if (engine == nullptr || !i_onComplete)
    {
        return;
    }
    engine->mainThreadQueue().Post([onComplete = std::move(i_onComplete), i_bSuccess, message = std::move(i_message)]
                                   { onComplete(i_bSuccess, message); });
}
} // namespace

void LocalPangleKit::Start(std::function<void(bool, const std::string&)> i_onComplete)
{
    // An app id that is set but empty counts as missing, so it fails just like an unset one.
    const bool bHasAppId = m_config.m_appId && !m_config.m_appId->empty();
    CompleteNextFrame(std::move(i_onComplete), bHasAppId, bHasAppId ? "Pangle started." : "No app id.");
}

void FakePangleKit::Start(std::function<void(bool, const std::string&)> i_onComplete)
{
    ++m_iStartCount;
    m_startedAppId = m_config.m_appId;
    m_pending = std::move(i_onComplete);
}

bool FakePangleKit::Complete(bool i_bSuccess, const std::string& i_message)
{
    if (!m_pending)
    {
        return false;
    }
    // The exchange empties m_pending before the hand-off, so a second Complete for the same start
    // returns false.
    CompleteNextFrame(std::exchange(m_pending, nullptr), i_bSuccess, i_message);
    return true;
}

std::shared_ptr<IPangleKit> PangleKit::Get()
{
    std::lock_guard lock(s_mutex);
    if (!s_kit)
    {
        s_kit = std::make_shared<LocalPangleKit>();
    }
    return s_kit;
}

void PangleKit::Set(std::shared_ptr<IPangleKit> i_kit)
{
    std::lock_guard lock(s_mutex);
    s_kit = std::move(i_kit);
}
} // namespace engine::kits::pangle
