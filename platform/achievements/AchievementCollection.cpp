/*
 * Holds achievements keyed by ID, along with a list of IDs marked dirty. Game events, a loaded
 * save and the unlock check each go through the whole map, let the achievements update themselves
 * and mark the changed ones. Synchronising takes over entries from another collection where that
 * one is further ahead, as separate copies.
 */
#include "platform/achievements/AchievementCollection.h"

#include <algorithm>

namespace Brisko::Services::Platform::NativeAchievements
{
std::pair<AchievementMap::const_iterator, bool> AchievementMap::emplace(const AchievementID& i_id,
                                                                        AchievementPtr i_achievement)
{
    if (m_entries.Contains(i_id))
    {
        return {end(), false};
    }
    m_entries.Set(i_id, std::move(i_achievement));
    // A new key is expected to land at the end of the entries, which is why end() - 1 serves as
    // its position.
    return {end() - 1, true};
}

void AchievementCollection::AddAchievement(const AchievementPtr& i_achievement)
{
    if (i_achievement)
    {
        // An ID already present keeps its old achievement, so replacing one requires erasing it
        // first.
        m_availableAchievements.emplace(i_achievement->GetAchievementTypeID(), i_achievement);
    }
}

bool AchievementCollection::ContainsAchievement(const AchievementID& i_id) const
{
    return m_availableAchievements.Find(i_id) != nullptr;
}

AchievementPtr AchievementCollection::GetAchievement(const AchievementID& i_id) const
{
    const AchievementPtr* found = m_availableAchievements.Find(i_id);
    return found != nullptr ? *found : nullptr;
}

void AchievementCollection::RemoveAchievement(const AchievementID& i_id)
{
    m_availableAchievements.Erase(i_id);
    std::erase(m_dirtyFlags, i_id);
}

void AchievementCollection::SetAchievementProgress(const AchievementID& i_id, float i_percent, bool i_bNormalised)
{
    if (const AchievementPtr achievement = GetAchievement(i_id))
    {
        achievement->SetProgressPerc(i_percent, i_bNormalised);
    }
}

bool AchievementCollection::UpdateStatusOfAllAchievements(bool& o_bUnlocksOccurred)
{
    o_bUnlocksOccurred = false;
    for (const auto& [id, achievement] : m_availableAchievements)
    {
        if (achievement && achievement->AreConditionsSatisfied())
        {
            achievement->Unlock();
            MarkDirty(id);
            o_bUnlocksOccurred = true;
        }
    }
    return o_bUnlocksOccurred;
}

void AchievementCollection::SynchFrom(const AchievementCollection* i_other)
{
    if (i_other == nullptr || i_other == this)
    {
        return;
    }
    for (const auto& [id, theirs] : i_other->m_availableAchievements)
    {
        if (!theirs)
        {
            continue;
        }
        const AchievementPtr ours = GetAchievement(id);
        // On equal progress ours stays. Theirs at 75 replaces ours at 50, and an achievement
        // missing here is taken even at 0.
        if (ours && theirs->GetProgressPerc_RangeZeroToHundred() <= ours->GetProgressPerc_RangeZeroToHundred())
        {
            continue;
        }
        // With a shared pointer instead of a clone, later progress in one collection would also
        // show in the other.
        AchievementPtr copy = theirs->CreateDeepCopyClone();
        if (!copy)
        {
            continue;
        }
        // Without this erase AddAchievement would leave the old entry in place. The id refers into
        // the other collection's map, so it stays valid here.
        m_availableAchievements.Erase(id);
        AddAchievement(copy);
        MarkDirty(id);
    }
}

bool AchievementCollection::InferAchievementProgressUsingLoadedGameSave(const std::any& i_gameState)
{
    bool bChanged = false;
    for (const auto& [id, achievement] : m_availableAchievements)
    {
        if (achievement && achievement->InferAchievementProgressUsingLoadedGameSave(i_gameState))
        {
            MarkDirty(id);
            bChanged = true;
        }
    }
    return bChanged;
}

bool AchievementCollection::OnGameEventOccured(const std::any& i_event)
{
    bool bChanged = false;
    for (const auto& [id, achievement] : m_availableAchievements)
    {
        // There is no early exit on the first change, because each achievement has to see the
        // event.
        if (achievement && achievement->EventOccurred(i_event))
        {
            MarkDirty(id);
            bChanged = true;
        }
    }
    return bChanged;
}

void AchievementCollection::InsertDirtyFlags(const std::vector<AchievementID>& i_ids)
{
    for (const AchievementID& id : i_ids)
    {
        MarkDirty(id);
    }
}

void AchievementCollection::MarkDirty(const AchievementID& i_id)
{
    // Keeps the list free of duplicates, in order of first marking; the ID need not be in the
    // collection.
    if (std::find(m_dirtyFlags.begin(), m_dirtyFlags.end(), i_id) == m_dirtyFlags.end())
    {
        m_dirtyFlags.push_back(i_id);
    }
}
} // namespace Brisko::Services::Platform::NativeAchievements
