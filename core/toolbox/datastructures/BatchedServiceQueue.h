#pragma once

#include "core/toolbox/timeutils/GenericTimer.h"

#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace Brisko::Toolbox::DataStructures
{
// FIFO of work items that tells its owner, from the owner's per-frame Process call, how many
// items to take next: all of them while fewer than a batch wait, else one batch per interval.
// The queue never removes items itself; the callback dequeues what it is told to.
template <typename T>
class BatchedServiceQueue
{
public:
    using Item = std::shared_ptr<T>;
    // Receives the number of items the owner should now DequeueItem and handle.
    using Delegate_ServiceNextBatchOfQueuedItems = std::function<void(int)>;

    BatchedServiceQueue(int i_itemBatchSize, float i_delayBetweenBatchesInSec,
                        Delegate_ServiceNextBatchOfQueuedItems i_callback)
        : m_delayBetweenBatchesInSec(i_delayBetweenBatchesInSec), m_itemBatchSize(i_itemBatchSize),
          m_del_serviceNextBatchOfQueuedItems(std::move(i_callback))
    {
    }

    void EnqueueItem(Item i_item)
    {
        if (i_item)
        {
            m_itemQueue.push_back(std::move(i_item));
        }
    }

    Item DequeueItem()
    {
        if (m_itemQueue.empty())
        {
            return nullptr;
        }
        Item item = std::move(m_itemQueue.front());
        m_itemQueue.pop_front();
        return item;
    }

    [[nodiscard]] int GetQueueSize() const { return static_cast<int>(m_itemQueue.size()); }

    // Hands the whole queue over at once; the timer is left as it is.
    void ForceFlush()
    {
        if (!m_itemQueue.empty())
        {
            Hand(GetQueueSize());
        }
    }

    void Process(float i_secondsSinceLastCall)
    {
        m_batchSendIntervalTimer.Process(i_secondsSinceLastCall);
        if (m_itemQueue.empty())
        {
            return;
        }
        if (GetQueueSize() < m_itemBatchSize)
        {
            Hand(GetQueueSize());
            return;
        }

        if (m_batchSendIntervalTimer.IsTimerOn())
        {
            // Not due until the timer has ticked at least once since its last reset.
            if (m_batchSendIntervalTimer.GetTicksSoFar() == 0)
            {
                return;
            }
            Hand(m_itemBatchSize);
            m_batchSendIntervalTimer.Reset();
            if (GetQueueSize() < m_itemBatchSize)
            {
                m_batchSendIntervalTimer.SwitchTimerOff();
                return;
            }
        }
        m_batchSendIntervalTimer.StartTimer_WithTickDelay(m_delayBetweenBatchesInSec, -1.0f, -1);
    }

private:
    void Hand(int i_count)
    {
        if (m_del_serviceNextBatchOfQueuedItems)
        {
            m_del_serviceNextBatchOfQueuedItems(i_count);
        }
    }

    std::deque<Item> m_itemQueue;
    Toolbox::TimeUtils::GenericTimer m_batchSendIntervalTimer;
    float m_delayBetweenBatchesInSec;
    int m_itemBatchSize;
    Delegate_ServiceNextBatchOfQueuedItems m_del_serviceNextBatchOfQueuedItems;
};
} // namespace Brisko::Toolbox::DataStructures
