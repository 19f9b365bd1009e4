#pragma once

#include "analytics/service/AnalyticEvent.h"
#include "core/toolbox/datastructures/BatchedServiceQueue.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Brisko::Services::Analytics
{
class IAnalyticEventBuildListener
{
public:
    virtual ~IAnalyticEventBuildListener() = default;
    virtual void AnalyticEventWasBuilt(AnalyticEvent& i_event) = 0;
};
} // namespace Brisko::Services::Analytics

namespace Brisko::Services::Analytics::AnalyticsEventBuilders
{
// Build listeners by UID, in registration order; a known UID gets the new listener in its place.
class GenericAnalyticsEventBuildNotifier
{
public:
    void Register_AnalyticEventBuildListener(const std::string& i_uid,
                                             std::shared_ptr<IAnalyticEventBuildListener> i_listener);
    void Unregister_AnalyticEventBuildListener(const std::string& i_uid);
    void NotifyAll_AnalyticEventBuildListeners(AnalyticEvent& i_event);

private:
    std::vector<std::pair<std::string, std::shared_ptr<IAnalyticEventBuildListener>>> m_listenersForAnalyticEventBuild;
};

// Builds each event handed in, tells the build listeners and queues it; the queue hands events to the
// send target in batches (all while fewer than 10 wait, else 10 every 2 s of the seconds given to
// Process).
class AnalyticsEventBuilder
{
public:
    static constexpr int kBatchSize = 10;
    static constexpr float kSecondsBetweenBatches = 2.0f;
    using SendTarget = std::function<void(const std::shared_ptr<AnalyticEvent>&)>;

    explicit AnalyticsEventBuilder(SendTarget i_sendTarget);
    AnalyticsEventBuilder(const AnalyticsEventBuilder&) = delete;
    AnalyticsEventBuilder& operator=(const AnalyticsEventBuilder&) = delete;

    // Null is ignored; else BuildEvent, LoadAllData, listeners, then queued.
    void BuildEventAndScheduleSend(std::shared_ptr<AnalyticEvent> i_event);
    void Process(float i_fSeconds) { m_batchedEventQueue.Process(i_fSeconds); }
    // Every queued event to the send target now.
    void Flush() { m_batchedEventQueue.ForceFlush(); }
    [[nodiscard]] int GetQueuedCount() const { return m_batchedEventQueue.GetQueueSize(); }

    // Dequeues up to the count and hands each non-null event over, in queue order.
    void ServiceNextBatchOfQueuedItems(int i_count);

    void Register_AnalyticEventBuildListener(const std::string& i_uid,
                                             std::shared_ptr<IAnalyticEventBuildListener> i_listener)
    {
        m_genericAnalyticsEventBuildNotifier.Register_AnalyticEventBuildListener(i_uid, std::move(i_listener));
    }
    void Unregister_AnalyticEventBuildListener(const std::string& i_uid)
    {
        m_genericAnalyticsEventBuildNotifier.Unregister_AnalyticEventBuildListener(i_uid);
    }
    void NotifyAll_AnalyticEventBuildListeners(AnalyticEvent& i_event)
    {
        m_genericAnalyticsEventBuildNotifier.NotifyAll_AnalyticEventBuildListeners(i_event);
    }

private:
    Toolbox::DataStructures::BatchedServiceQueue<AnalyticEvent> m_batchedEventQueue;
    GenericAnalyticsEventBuildNotifier m_genericAnalyticsEventBuildNotifier;
    SendTarget m_sendTarget;
};
} // namespace Brisko::Services::Analytics::AnalyticsEventBuilders
