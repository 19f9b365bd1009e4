#pragma once

#include <cstdint>
#include <string>

namespace Quellmoor::Services::Analytics::AnalyticsWrap2
{
// Live parameter values, asked before the stored ones at every read. Each operation sets o_bFound to
// whether it answers for the identifier.
class IAnalyticsParameterValueGetter
{
public:
    virtual ~IAnalyticsParameterValueGetter() = default;
    virtual std::int32_t GetIntegerParameter(const std::string& i_parameterID, bool& o_bFound) = 0;
    virtual std::string GetStringParameter(const std::string& i_parameterID, bool& o_bFound) = 0;
    virtual bool GetBooleanParameter(const std::string& i_parameterID, bool& o_bFound) = 0;
    virtual float GetFloatParameter(const std::string& i_parameterID, bool& o_bFound) = 0;
};
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
