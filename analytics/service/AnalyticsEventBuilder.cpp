/*
 * Takes an event from construction to delivery: it is built, loaded, shown to the listeners and
 * queued, then handed to the send target when the queue asks for a batch. The notifier keeps
 * listeners in a vector so they are called in registration order.
 */
#include "analytics/service/AnalyticsEventBuilder.h"

#include <algorithm>

namespace Brisko::Services::Analytics::AnalyticsEventBuilders
{
void GenericAnalyticsEventBuildNotifier::Register_AnalyticEventBuildListener(
    const std::string& i_uid, std::shared_ptr<IAnalyticEventBuildListener> i_listener)
{
    if (!i_listener)
    {
        return;
    }
    for (auto& entry : m_listenersForAnalyticEventBuild)
    {
        if (entry.first == i_uid)
        {
            entry.second = std::move(i_listener);
            return;
        }
    }
    m_listenersForAnalyticEventBuild.emplace_back(i_uid, std::move(i_listener));
}

void GenericAnalyticsEventBuildNotifier::Unregister_AnalyticEventBuildListener(const std::string& i_uid)
{
    std::erase_if(m_listenersForAnalyticEventBuild, [&](const auto& i_entry) { return i_entry.first == i_uid; });
}

void GenericAnalyticsEventBuildNotifier::NotifyAll_AnalyticEventBuildListeners(AnalyticEvent& i_event)
{
    // A listener may register or unregister others: walk a copy.
    const auto listeners = m_listenersForAnalyticEventBuild;
    for (const auto& entry : listeners)
    {
        entry.second->AnalyticEventWasBuilt(i_event);
    }
}

// The queue's callback captures this, so the builder must stay at one address.
AnalyticsEventBuilder::AnalyticsEventBuilder(SendTarget i_sendTarget)
    : m_batchedEventQueue(kBatchSize, kSecondsBetweenBatches,
                          [this](int i_count) { ServiceNextBatchOfQueuedItems(i_count); }),
      m_sendTarget(std::move(i_sendTarget))
{
}

void AnalyticsEventBuilder::BuildEventAndScheduleSend(std::shared_ptr<AnalyticEvent> i_event)
{
    if (!i_event)
    {
        return;
    }
    i_event->BuildEvent();
    i_event->LoadAllData();
    // Listeners run after loading and before queuing, so they see filled measure sets and can
    // still change the event before it is sent.
    m_genericAnalyticsEventBuildNotifier.NotifyAll_AnalyticEventBuildListeners(*i_event);
    m_batchedEventQueue.EnqueueItem(std::move(i_event));
}

void AnalyticsEventBuilder::ServiceNextBatchOfQueuedItems(int i_count)
{
    // Both limits matter: a count of 10 with 4 waiting stops after 4, and events queued during the
    // loop cannot stretch it past the count.
    for (int handed = 0; handed < i_count && m_batchedEventQueue.GetQueueSize() > 0; ++handed)
    {
        std::shared_ptr<AnalyticEvent> event = m_batchedEventQueue.DequeueItem();
        if (event && m_sendTarget)
        {
            m_sendTarget(event);
        }
    }
}
} // namespace Brisko::Services::Analytics::AnalyticsEventBuilders
