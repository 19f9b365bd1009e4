#pragma once

#include "analytics/catalogue/IAnalyticsParameterValueGetter.h"

namespace Quellmoor::Services::Analytics::AnalyticsWrap2
{
// Answers the device, app and moment parameters at the instant an event captures them: server data
// version, client version and build, advert provider name and versions, device name, type and model,
// operating system and its version, language, active scene, online state. Never answers floats.
class QuellmoorOnTheFlyAnalyticsParameterValueGetter final : public IAnalyticsParameterValueGetter
{
public:
    std::int32_t GetIntegerParameter(const std::string& i_parameterID, bool& o_bFound) override;
    std::string GetStringParameter(const std::string& i_parameterID, bool& o_bFound) override;
    bool GetBooleanParameter(const std::string& i_parameterID, bool& o_bFound) override;
    float GetFloatParameter(const std::string& i_parameterID, bool& o_bFound) override;

    // Lower case, every "android" removed, then every "os", trimmed.
    static std::string CleanOperatingSystemVersion(std::string i_description);
};
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
