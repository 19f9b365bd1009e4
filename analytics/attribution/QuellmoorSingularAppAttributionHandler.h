#pragma once

#include "analytics/attribution/IQuellmoorAppAttributionHandler.h"

namespace Brisko::ServiceProviders::TavrikAdaptersSingular
{
class SingularBase;
}

namespace Quellmoor::Services::AppAttribution
{
class QuellmoorAppAttributionManager;

// The front end's handler for Singular: forwards to the Singular adapter registered with the
// published attribution service, and does nothing when there is none. Keeps nothing between runs.
class QuellmoorSingularAppAttributionHandler : public IQuellmoorAppAttributionHandler
{
public:
    explicit QuellmoorSingularAppAttributionHandler(QuellmoorAppAttributionManager* i_manager)
        : m_projAppAttributionMang(i_manager)
    {
    }

    [[nodiscard]] Brisko::Services::ServicesFoundation::ServiceProviderID GetAppAttributionServiceType() const override;
    void SendEvent_FTUEStepComplete(const std::string& i_stepID, engine::TimeSpan i_duration) override;
    // The attribution system reads "Singular" and the channel "" whatever happens.
    void SendEvent(AppAttributionCustomEvent* i_spec, std::string& o_attributionSystem,
                   std::string& o_acquisitionChannel) override;
    void ProcessAppAttributionData(const std::shared_ptr<Brisko::Services::AppAttribution::AppAttributionData>& i_data,
                                   bool& o_bProcessed, bool& o_bReported) override;
    [[nodiscard]] Brisko::Services::AppAttribution::IAppAttributionService* GetUnderlyingService() const override;
    [[nodiscard]] bool HasStoredAppAttributionInfo() const override { return false; }
    [[nodiscard]] std::shared_ptr<Brisko::Services::AppAttribution::AppAttributionData>
    GetAppAttributionDataFromStoredInfo() const override
    {
        return nullptr;
    }
    void
    SaveAppAttributionDataToStoredInfo(const std::shared_ptr<Brisko::Services::AppAttribution::AppAttributionData>&,
                                       bool& o_bSuccess) override
    {
        o_bSuccess = true;
    }

private:
    // The registered adapter under "Singular" when it reports that id and is a SingularBase.
    [[nodiscard]] Brisko::ServiceProviders::TavrikAdaptersSingular::SingularBase* FindSingularAdapter() const;

    QuellmoorAppAttributionManager* m_projAppAttributionMang;
};
} // namespace Quellmoor::Services::AppAttribution
