#pragma once

#include "core/toolbox/datastructures/OrderedMap.h"
#include "engine/nrbf/NrbfCodec.h"
#include "platform/achievements/Achievement.h"

#include <any>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Brisko::Services::Platform::NativeAchievements
{
// Achievements by kind, in the order their kinds were first added; stored as the runtime's
// Dictionary of AchievementID to Achievement.
class AchievementMap
{
public:
    using Entries = Toolbox::DataStructures::OrderedMap<AchievementID, AchievementPtr, AchievementIDHash>;
    using const_iterator = Entries::const_iterator;

    [[nodiscard]] bool empty() const { return m_entries.Empty(); }
    [[nodiscard]] std::size_t size() const { return m_entries.Size(); }
    [[nodiscard]] const_iterator begin() const { return m_entries.begin(); }
    [[nodiscard]] const_iterator end() const { return m_entries.end(); }
    void clear() { m_entries.Clear(); }
    // Adds the entry unless the kind is present; .second says whether it was added.
    std::pair<const_iterator, bool> emplace(const AchievementID& i_id, AchievementPtr i_achievement);

    [[nodiscard]] const AchievementPtr* Find(const AchievementID& i_id) const { return m_entries.Find(i_id); }
    bool Erase(const AchievementID& i_id) { return m_entries.Erase(i_id); }

private:
    Entries m_entries;
};

// Whose achievements these are, the achievements by kind, and the kinds changed since they were
// last reported (each once, in the order marked).
class AchievementCollection
{
public:
    static constexpr engine::nrbf::TypeName NrbfType{
        "Brisko.Services.NativeSocialGamingPlatform.NativeAchievements.AchievementCollection",
        kNativeSocialGamingPlatformLibrary};

    AchievementCollection() = default;
    explicit AchievementCollection(std::string i_userName) : m_userName(std::move(i_userName)) {}

    void SetUsername(const std::string& i_userName) { m_userName = i_userName; }
    [[nodiscard]] const std::string& GetUsername() const { return m_userName; }

    // Ignored for a missing achievement or one whose kind is present; filed under its own kind.
    void AddAchievement(const AchievementPtr& i_achievement);
    [[nodiscard]] bool ContainsAchievement(const AchievementID& i_id) const;
    // Null when absent.
    [[nodiscard]] AchievementPtr GetAchievement(const AchievementID& i_id) const;
    // Also drops the kind's dirty mark.
    void RemoveAchievement(const AchievementID& i_id);
    [[nodiscard]] const AchievementMap& GetAllAchievementsData() const { return m_availableAchievements; }
    // Nothing for an absent kind.
    void SetAchievementProgress(const AchievementID& i_id, float i_percent, bool i_bNormalised);

    // Unlocks and marks every achievement whose conditions are satisfied, also those unlocked
    // already; true (and o_bUnlocksOccurred) when there was at least one.
    bool UpdateStatusOfAllAchievements(bool& o_bUnlocksOccurred);
    // Takes a copy of each of the other's achievements that this one lacks or has at a lower
    // percent, and marks its kind.
    void SynchFrom(const AchievementCollection* i_other);
    // Each achievement is asked; those that changed are marked. True when any did.
    bool InferAchievementProgressUsingLoadedGameSave(const std::any& i_gameState);
    bool OnGameEventOccured(const std::any& i_event);

    [[nodiscard]] const std::vector<AchievementID>& GetAllAchievementsWithDirtyFlags() const { return m_dirtyFlags; }
    void ClearDirtyFlags() { m_dirtyFlags.clear(); }
    // Appends each kind not marked yet.
    void InsertDirtyFlags(const std::vector<AchievementID>& i_ids);

    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_userName", m_userName);
        io_a.Member("m_availableAchievements", m_availableAchievements);
        io_a.Member("m_dirtyFlags", m_dirtyFlags);
    }

private:
    void MarkDirty(const AchievementID& i_id);

    std::string m_userName;
    AchievementMap m_availableAchievements;
    engine::nrbf::List<AchievementID> m_dirtyFlags;
};
} // namespace Brisko::Services::Platform::NativeAchievements

namespace engine::nrbf
{
template <>
struct Codec<Brisko::Services::Platform::NativeAchievements::AchievementMap>
    : DictionaryCodec<Brisko::Services::Platform::NativeAchievements::AchievementMap,
                      Brisko::Services::Platform::NativeAchievements::AchievementID,
                      Brisko::Services::Platform::NativeAchievements::AchievementPtr>
{
};
} // namespace engine::nrbf
