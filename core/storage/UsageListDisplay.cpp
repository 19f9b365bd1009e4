/*
 * Shows short-lived text lines keyed by id and takes them away again when their time runs out.
 * UpdateEntry creates a line or renews a known one, and Update drains the time left, fades the
 * labels and hands expired ids to DeleteEntry. The ordered id list and the map describe the same
 * entries, so creation and deletion change both together.
 */
#include "core/storage/UsageListDisplay.h"

#include "engine/time/Time.h"

#include <algorithm>

namespace Brisko::Toolbox::DeviceStorage
{
void UsageListDisplay::Init()
{
    m_orderedEntryList.clear();
    m_entriesByID.Clear();
    m_entriesToDelete.clear();
}

void UsageListDisplay::UpdateEntry(const std::optional<std::string>& i_id, const std::string& i_user,
                                   const std::string& i_op, const std::string& i_fileName, const std::string& i_message)
{
    if (!i_id)
    {
        return;
    }
    if (const auto* known = m_entriesByID.Find(*i_id))
    {
        if (UsageEntry* entry = known->Get())
        {
            entry->SetTextLabels(i_user, i_op, i_fileName, i_message);
            entry->m_timeLeftInSec = kEntryLifetimeInSec;
        }
        return;
    }

    if (!EntryTemplate.IsValid())
    {
        return;
    }
    engine::ObjectRef<UsageEntry> created = engine::Instantiate<UsageEntry>(EntryTemplate, ScrollListItemHolder.Get());
    UsageEntry* entry = created.Get();
    if (entry == nullptr)
    {
        return;
    }
    entry->m_ID = *i_id;
    // Zero-based slot at creation: with two ids already listed, the new entry gets 2.
    entry->m_positionIndex = static_cast<int>(m_orderedEntryList.size());
    entry->m_timeLeftInSec = kEntryLifetimeInSec;
    entry->SetSceneObjRef(&entry->gameObject());
    entry->SetTextLabels(i_user, i_op, i_fileName, i_message);
    m_orderedEntryList.push_back(*i_id);
    m_entriesByID.Set(*i_id, created);
}

void UsageListDisplay::UpdateEntry(const std::optional<std::string>& i_id, const std::string& i_message)
{
    UpdateEntry(i_id, std::string(), std::string(), std::string(), i_message);
}

void UsageListDisplay::DeleteEntry(const std::string& i_id)
{
    const auto* found = m_entriesByID.Find(i_id);
    if (found == nullptr)
    {
        return;
    }
    // Copied before the erase, because found points into the map and would dangle afterwards.
    const engine::ObjectRef<UsageEntry> entry = *found;
    m_entriesByID.Erase(i_id);
    m_orderedEntryList.erase(std::remove(m_orderedEntryList.begin(), m_orderedEntryList.end(), i_id),
                             m_orderedEntryList.end());
    if (UsageEntry* live = entry.Get())
    {
        if (engine::GameObject* object = live->GetSceneObjectRef())
        {
            engine::Destroy(*object);
        }
    }
}

UsageEntry* UsageListDisplay::GetEntry(const std::string& i_id) const
{
    const auto* found = m_entriesByID.Find(i_id);
    return found != nullptr ? found->Get() : nullptr;
}

void UsageListDisplay::Update()
{
    const float dt = engine::Time::unscaledDeltaTime();
    for (const auto& [id, entryRef] : m_entriesByID)
    {
        UsageEntry* entry = entryRef.Get();
        if (entry == nullptr)
        {
            continue;
        }
        entry->m_timeLeftInSec -= dt;
        // The alpha falls linearly: 1.5 s left of 3 s gives 0.5. The clamp holds it at 0 once the
        // last step overshoots.
        entry->SetAlphaForLabels(std::clamp(entry->m_timeLeftInSec / kEntryLifetimeInSec, 0.0f, 1.0f));
        if (entry->m_timeLeftInSec <= 0.0f)
        {
            // Stores a copy of the id, so DeleteEntry is not handed a reference to the very map
            // key it erases.
            m_entriesToDelete.push_back(id);
        }
    }
    // Removal after the walk: deleting changes the map.
    for (const std::string& id : m_entriesToDelete)
    {
        DeleteEntry(id);
    }
    m_entriesToDelete.clear();
}
} // namespace Brisko::Toolbox::DeviceStorage
