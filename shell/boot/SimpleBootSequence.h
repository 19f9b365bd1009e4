#pragma once

#include "ads/app/EAdID.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

class ISimpleBootSequenceListener
{
public:
    virtual ~ISimpleBootSequenceListener() = default;
    virtual void OnSimpleBootSequenceFinished() = 0;
};

class IBootSeqListener
{
public:
    virtual ~IBootSeqListener() = default;
    virtual void OnBootSequenceFinished() = 0;
};

// The live start-up routine, once per component: settle, load the player's data, wait for analytics,
// load the catalogues, start and probe the advert service, start attribution, pass the consent on,
// mark the session started, then leave for the main scenes (with consent) or the terms scene.
class SimpleBootSequence : public engine::Component
{
    ENGINE_COMPONENT(SimpleBootSequence, "Quellmoor.Features.Boot.SimpleBootSequence")

public:
    static constexpr float kSettleSeconds = 2.0f;
    static constexpr float kAnalyticsPollSeconds = 1.0f;
    // Analytics that has not initialised by then is given up on: its events are dropped anyway.
    static constexpr float kAnalyticsWaitLimitSeconds = 15.0f;
    static constexpr int kAdChecks = 5;
    static constexpr float kAdCheckWaitSeconds = 1.0f;

    SimpleBootSequence() = default;
    SimpleBootSequence(const SimpleBootSequence&) = delete;
    SimpleBootSequence& operator=(const SimpleBootSequence&) = delete;

    // Once; the listener (not owned) is told when the routine ends.
    void Init(ISimpleBootSequenceListener* i_listener);
    bool IsBootInProgress() const { return m_bBootInProgress; }
    // The advert checks made so far.
    int AdChecks() const { return m_iAdChecks; }

private:
    engine::Routine StartBootRoutine();
    engine::Routine WaitForAnalytics();
    engine::Routine ProbeAdverts();

    bool m_bBootInProgress = false;
    ISimpleBootSequenceListener* m_listener = nullptr;
    Quellmoor::Services::Ads::EAdID m_eAdIDToUse = Quellmoor::Services::Ads::EAdID::WatchAdToDoubleOfflineEarnings;
    int m_iTries = 0;
    int m_iAdChecks = 0;
};
