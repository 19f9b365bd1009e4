#pragma once

#include "../core/CoreWorld.h"
#include "ads/admob/GoogleAdMobBase.h"
#include "ads/admob/GoogleAdMobServiceHook.h"
#include "ads/app/QuellmoorAdManager.h"
#include "engine/audio/Audio.h"
#include "engine/kits/admob/FakeAdMobKit.h"
#include "engine/kits/admob/LocalAdMobKit.h"
#include "engine/net/Reachability.h"
#include "engine/object/GameObject.h"
#include "game/presentation/SoundFactory.h"
#include "tests/ads/service/AdsTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The core scene with the app's advert manager on a scripted AdMob kit and a network clock the test
// switches: the road a rewarded offer takes in the app, with the kit's events fired by the test, or, when
// given the local kit (the app's own), with adverts that play in real time as that kit is scripted.
namespace test
{
class OfferAdManager : public Quellmoor::Services::Ads::QuellmoorAdManager
{
    ENGINE_COMPONENT(OfferAdManager, "test.OfferAdManager")

public:
    std::shared_ptr<adstest::TestClock> m_clock = std::make_shared<adstest::TestClock>();

protected:
    std::shared_ptr<Brisko::Toolbox::TimeUtils::IReliableTimeProvider> CreateTimeProvider() override { return m_clock; }
};

enum class EOfferOutcome
{
    Finished,
    Skipped,
    Failed,
    Refused, // ShowAd answered false
};

class OfferWorld
{
public:
    explicit OfferWorld(CoreWorldSettings i_settings = {},
                        std::shared_ptr<engine::kits::admob::LocalAdMobKit> i_localKit = nullptr)
        : m_world(std::move(i_settings)), m_localKit(std::move(i_localKit))
    {
        if (m_localKit)
        {
            engine::kits::admob::AdMobKit::Set(m_localKit);
        }
        else
        {
            engine::kits::admob::AdMobKit::Set(m_kit);
        }
        engine::net::Reachability::SetInternetReachability(
            engine::net::ENetworkReachability::ReachableViaLocalAreaNetwork);
        engine::GameObject& root = engine::GameObject::Create("AdRoot");
        m_manager = &root.AddComponent<OfferAdManager>();
        auto& hook = engine::GameObject::Create("GoogleAdMob", &root)
                         .AddComponent<Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::GoogleAdMobServiceHook>();
        hook.Settings->AssetSourceType = Brisko::Toolbox::AssetUtils::EAssetSourceType::ENGINE_DEFAULT_RESOURCES_DIR;
        m_manager->AdServiceProviders.push_back(&hook);
        m_manager->PrimaryAdProviderHook = &hook;
        Pump();
        m_manager->Init(Brisko::Services::ServicesFoundation::ServiceInitSettings::NewFromEngineResourcesDir(),
                        std::make_shared<Quellmoor::Services::Ads::QuellmoorAdRuleManagerWrapper>(), false, false);
        EXPECT_TRUE(m_world.Runner().StepUntil(
            [&]
            {
                WaitForKit();
                m_adapter = hook.gameObject()
                                .GetComponent<Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::GoogleAdMobBase>();
                return m_adapter != nullptr && m_adapter->AdService_IsRewardVideoAvailable("DoubleCoinProduction") &&
                       m_adapter->AdService_IsRewardVideoAvailable("Prestige") &&
                       m_adapter->AdService_IsRewardVideoAvailable("UpgradeMysteryBox") &&
                       m_adapter->AdService_IsRewardVideoAvailable("DoubleOfflineEarnings");
            },
            30));
    }
    ~OfferWorld()
    {
        engine::kits::admob::AdMobKit::Set(nullptr);
        engine::net::Reachability::Reset();
    }
    OfferWorld(const OfferWorld&) = delete;
    OfferWorld& operator=(const OfferWorld&) = delete;

    CoreWorld& World() { return m_world; }
    OfferAdManager& Manager() { return *m_manager; }
    engine::kits::admob::FakeAdMobKit& Kit() { return *m_kit; }

    void Pump(int i_iFrames = 1)
    {
        for (int i = 0; i < i_iFrames; ++i)
        {
            WaitForKit();
            m_world.Step();
        }
    }

    // Every kit event scheduled so far has been raised (with the local kit: also the end of an advert shown).
    void WaitForKit()
    {
        if (m_localKit)
        {
            m_localKit->WaitIdle();
        }
        else
        {
            m_kit->WaitIdle();
        }
    }

    // Steps frames, the kit's events delivered before each, until the condition holds; false after the seconds.
    template <class F>
    bool PumpUntil(F i_condition, float i_fSeconds = 5.0f)
    {
        for (float waited = 0.0f; waited < i_fSeconds; waited += engine::backend::HeadlessRunner::kDefaultFrame)
        {
            if (i_condition())
            {
                return true;
            }
            Pump();
        }
        return i_condition();
    }

    // Makes the next show on the placement be refused: its loaded advert reports a failed load, and its
    // reloads stay unanswered until AnswerLoads.
    void HoldLoad(const std::string& i_placement)
    {
        m_kit->GetScript().m_bAutoAnswerLoads = false;
        m_kit->FireFailedToLoad(UnitOf(i_placement), {});
        m_kit->WaitIdle();
    }
    void AnswerLoads(const std::string& i_placement)
    {
        m_kit->GetScript().m_bAutoAnswerLoads = true;
        m_kit->FireLoaded(UnitOf(i_placement));
        Pump(2);
    }

    // The ad unit of a placement, as the adapter loaded it.
    std::string UnitOf(const std::string& i_placement) const
    {
        for (const std::string& unit : m_kit->GetLoadLog())
        {
            if (unit.size() >= i_placement.size() &&
                unit.compare(unit.size() - i_placement.size(), i_placement.size(), i_placement) == 0)
            {
                return unit;
            }
        }
        return {};
    }

    // Plays the advert showing on the placement to the outcome and lets its result arrive.
    void PlayAdvert(const std::string& i_placement, EOfferOutcome i_eOutcome)
    {
        const std::string unit = UnitOf(i_placement);
        switch (i_eOutcome)
        {
        case EOfferOutcome::Finished:
            m_kit->FireOpening(unit);
            m_kit->FireEarnedReward(unit, {"Reward", 1.0});
            m_kit->FireClosed(unit);
            Pump(3);
            break;
        case EOfferOutcome::Skipped:
            m_kit->FireOpening(unit);
            m_kit->FireClosed(unit);
            Pump();
            m_world.StepSeconds(1.6f);
            break;
        case EOfferOutcome::Failed:
            m_kit->FireFailedToShow(unit, {});
            Pump(3);
            break;
        case EOfferOutcome::Refused:
            Pump();
            break;
        }
    }

    // The volumes of the game's three sources.
    static std::vector<float> Volumes()
    {
        const SoundFactory* sounds = SoundFactory::Instance();
        return {sounds->MenuSource->volume(), sounds->VoiceSource->volume(), sounds->MusicSource->volume()};
    }

    // The events sent from the given index on, without the interface reports.
    std::vector<std::string> EventsFrom(std::size_t i_index) const
    {
        std::vector<std::string> events;
        const auto& all = m_world.m_analytics.m_events;
        for (std::size_t i = i_index; i < all.size(); ++i)
        {
            if (all[i] != "EventId_UiInteraction")
            {
                events.push_back(all[i]);
            }
        }
        return events;
    }

private:
    CoreWorld m_world;
    std::shared_ptr<engine::kits::admob::FakeAdMobKit> m_kit = std::make_shared<engine::kits::admob::FakeAdMobKit>();
    std::shared_ptr<engine::kits::admob::LocalAdMobKit> m_localKit;
    OfferAdManager* m_manager = nullptr;
    Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::GoogleAdMobBase* m_adapter = nullptr;
};
} // namespace test
