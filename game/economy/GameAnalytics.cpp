/*
 * Directs the game's analytics calls to the front published in the engine, or else to a file-local
 * one that passes them on to the scene's catalogue. The choice is made at each Get, and the local
 * front looks its target up again at each call, so no pointer outlives a scene change here.
 * Parameters and events have separate targets, so one can be dropped while the other gets through.
 */
#include "game/economy/GameAnalytics.h"

#include "analytics/catalogue/AnalyticsEventData.h"
#include "analytics/catalogue/AnalyticsParameterData.h"
#include "engine/object/Services.h"

namespace
{
using Quellmoor::Services::Analytics::AnalyticsWrap2::AnalyticsEventData;
using Quellmoor::Services::Analytics::AnalyticsWrap2::AnalyticsParameterData;

// The game's catalogue front: parameters go to the scene's parameter store and events to its event
// catalogue; while either is absent, reports to it are dropped.
class CatalogueAnalytics final : public IGameAnalytics
{
public:
    void SetIntegerParameter(std::string_view i_id, int i_value) override
    {
        if (AnalyticsParameterData* parameters = AnalyticsParameterData::Instance())
        {
            parameters->SetIntegerParameter(std::string(i_id), i_value);
        }
    }
    void SetStringParameter(std::string_view i_id, std::string_view i_value) override
    {
        if (AnalyticsParameterData* parameters = AnalyticsParameterData::Instance())
        {
            parameters->SetStringParameter(std::string(i_id), std::string(i_value));
        }
    }
    void SetBooleanParameter(std::string_view i_id, bool i_value) override
    {
        if (AnalyticsParameterData* parameters = AnalyticsParameterData::Instance())
        {
            parameters->SetBooleanParameter(std::string(i_id), i_value);
        }
    }
    void SendEvent(std::string_view i_id) override
    {
        if (AnalyticsEventData* events = AnalyticsEventData::Instance())
        {
            events->SendEvent(std::string(i_id));
        }
    }
};

CatalogueAnalytics s_catalogue;
} // namespace

// Callers need no null check: the fallback has static storage and no state of its own, so it can
// answer at any time.
IGameAnalytics& GameAnalytics::Get()
{
    IGameAnalytics* published = engine::Published<IGameAnalytics>();
    return published != nullptr ? *published : s_catalogue;
}
