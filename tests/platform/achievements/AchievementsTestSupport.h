/*
 * Lets the manager tests drive achievements by plain strings and read the outcome back as plain
 * strings. An id names its event, so kMerge listens for "event1"; a matching event adds a step to
 * the CountingAchievement, and a report on it reaches RecordingAchievements as text such as
 * "Progress:1:1". In the other direction, Answer pushes a provider's progress list into the
 * listener that the manager registered earlier. GameAchievements supplies the stubs for both ids
 * and keeps the collection it is told to save, so tests can look at it directly.
 */
#pragma once

#include "engine/nrbf/NrbfFormat.h"
#include "platform/achievements/AchievementClassRegistry.h"
#include "platform/achievements/NativeAchievementsManager.h"
#include "tests/platform/social/SocialTestSupport.h"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A game's achievements for the tests: a kind that takes one step per event naming it, a manager
// subclass with two kinds whose save is a field, and a provider that records its reports.
namespace achievementstest
{
namespace Foundation = Brisko::Services::ServicesFoundation;
namespace Ach = Brisko::Services::Platform::NativeAchievements;
using Ach::AchievementID;

inline const AchievementID kMerge{1};
inline const AchievementID kSpawn{2};

class CountingAchievement : public Ach::Achievement
{
public:
    static constexpr engine::nrbf::TypeName NrbfType{"SkilletStack.Achievements.CountingAchievement",
                                                     engine::nrbf::kGameLibrary};

    CountingAchievement() = default;
    CountingAchievement(AchievementID i_id, std::int32_t i_steps, std::string i_eventName)
        : Achievement(i_id, i_steps), m_eventName(std::move(i_eventName))
    {
    }

    bool EventOccurred(const std::any& i_event) override
    {
        // The pointer form of any_cast gives null on another type instead of throwing. The match
        // is exact: an event holding a const char* is ignored even if its text fits.
        const auto* name = std::any_cast<std::string>(&i_event);
        if (name == nullptr || *name != m_eventName)
        {
            return false;
        }
        SetNumStepsCompleted(GetNumStepsCompleted() + 1);
        return true;
    }
    [[nodiscard]] Ach::AchievementPtr CreateDeepCopyClone() const override
    {
        // The copy constructor carries over the event name together with the base class's state,
        // so a clone goes on from the same step count.
        return std::make_shared<CountingAchievement>(*this);
    }

    void SetSteps(std::int32_t i_steps) { SetNumStepsCompleted(i_steps); }

    // Visits the own field first and the base's members after it. Both the order and the name
    // string are part of the saved layout, so keep them in step with stored data.
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_eventName", m_eventName);
        AchievementNrbfMembers(io_a);
    }

    std::string m_eventName;
};

inline std::shared_ptr<CountingAchievement> Counting(AchievementID i_id, std::int32_t i_steps, std::int32_t i_done = 0)
{
    // The event name is derived from the id: id 2 listens for "event2".
    auto achievement = std::make_shared<CountingAchievement>(i_id, i_steps, "event" + i_id.ToString());
    achievement->SetSteps(i_done);
    return achievement;
}

// kMerge takes 100 events "event1", kSpawn 3 events "event2".
class GameAchievements : public Ach::NativeAchievementsManager
{
public:
    // Registers the class at construction, before a test steps its first frame and the manager
    // starts preparing collections.
    GameAchievements() { Ach::AchievementClassRegistry::Register<CountingAchievement>(); }

    std::vector<AchievementID> GetSupportedGameAchievementTypes() override { return {kMerge, kSpawn}; }
    Ach::AchievementPtr CreateAchievementStub(const AchievementID& i_id) override
    {
        // Any id other than kMerge gets 3 steps, so a third kind would need its own case here.
        return Counting(i_id, i_id == kMerge ? 100 : 3);
    }
    CollectionPtr GetAchievementsCollectionFromSaveFile() override { return m_gameSave; }
    void SetAchievementCollectionInSaveFileAndSave(const CollectionPtr& i_collection) override
    {
        // Keeps the shared pointer and makes no copy, so later changes to that collection show up
        // in m_gameSave too. Count m_gameSaves to tell whether a save took place.
        m_gameSave = i_collection;
        ++m_gameSaves;
    }

    CollectionPtr m_gameSave;
    int m_gameSaves = 0;
};

class RecordingAchievements : public Ach::IAchievementsService, public Foundation::ServiceObject
{
public:
    Foundation::ServiceProviderID GetAchievementServiceID() override
    {
        return Foundation::ServiceProviderID("Achievements");
    }
    void AchievementService_Init(const Foundation::ServiceObjectRef&) override { m_bInitialised = true; }
    bool AchievementService_IsInitialised() override { return m_bInitialised; }
    void AchievementService_RequestAchievementsListFromOnline() override { ++m_listRequests; }
    void AchievementService_ReportAchievementProgress(const Ach::Achievement& i_achievement) override
    {
        m_reports.push_back("Progress:" + Describe(i_achievement));
    }
    void AchievementService_ReportAchievementUnlocked(const Ach::Achievement& i_achievement) override
    {
        m_reports.push_back("Unlocked:" + Describe(i_achievement));
    }
    std::optional<AchievementID>
    AchievementService_GetAchievementTypeForServiceSpecificKey(const std::string& i_key) override
    {
        // A key outside m_kinds gives nullopt, which lets a test send an entry such as "unknown"
        // that belongs to no achievement.
        const auto found = m_kinds.find(i_key);
        return found != m_kinds.end() ? std::optional<AchievementID>(found->second) : std::nullopt;
    }
    void AchievementsService_ShowAchievementsUI() override { ++m_screensShown; }
    void AchievementsService_RegisterListener(Ach::IAchievementsServiceListener* i_listener) override
    {
        m_listener = i_listener;
    }

    // Hands the listener this provider's view.
    void Answer(Ach::OnlineAchievementsData::ProgressByKey i_progress)
    {
        // Needs a registered listener, so call it after the manager has started its providers. The
        // data lives on the stack for the length of the call; a listener must not keep the
        // pointer.
        const Ach::OnlineAchievementsData data(GetAchievementServiceID(), std::move(i_progress));
        m_listener->ReceivedAchievementsListFromOnline(&data);
    }

    bool m_bInitialised = false;
    int m_listRequests = 0;
    int m_screensShown = 0;
    std::vector<std::string> m_reports;
    // Maps the provider's own key names to the game's ids, which is why Answer takes "merge" and
    // not "1".
    std::map<std::string, AchievementID> m_kinds{{"merge", kMerge}, {"spawn", kSpawn}};
    Ach::IAchievementsServiceListener* m_listener = nullptr;

private:
    // Joins id and step count, so three steps of kSpawn read "2:3" behind the report's prefix.
    static std::string Describe(const Ach::Achievement& i_achievement)
    {
        return i_achievement.GetAchievementTypeID().ToString() + ":" +
               std::to_string(i_achievement.GetNumStepsCompleted());
    }
};
} // namespace achievementstest
