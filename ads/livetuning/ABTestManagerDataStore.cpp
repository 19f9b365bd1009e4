/*
 * Translates between the live parameter collection and the ordered lists that go into a save. Each
 * direction walks the int, string, bool and float parameters in turn and builds a fresh result,
 * leaving its input untouched.
 */
#include "ads/livetuning/ABTestManagerDataStore.h"

namespace Brisko::Services::ABTesting
{
using Toolbox::DataStructures::ParamCollection;

namespace
{
// V is named by the caller because it can't be deduced from the map. Appending directly skips the
// duplicate scan of StoredParamMap::emplace, which map keys don't need.
template <class V, class TMap>
StoredParamMap<V> Copy(const TMap& i_map)
{
    StoredParamMap<V> stored;
    for (const auto& [key, value] : i_map)
    {
        stored.m_entries.emplace_back(key, value);
    }
    return stored;
}
} // namespace

ABTestManagerDataStore::StoredParamCollection ABTestManagerDataStore::ToStored(const ParamCollection& i_params)
{
    StoredParamCollection stored;
    stored.m_intParameters = Copy<int>(i_params.IntParameters());
    stored.m_stringParameters = Copy<std::optional<std::string>>(i_params.StringParameters());
    stored.m_boolParameters = Copy<bool>(i_params.BoolParameters());
    stored.m_floatParameters = Copy<float>(i_params.FloatParameters());
    return stored;
}

// Refills through the typed setters, so the result starts empty and holds just the stored entries.
ParamCollection ABTestManagerDataStore::FromStored(const StoredParamCollection& i_stored)
{
    ParamCollection params;
    for (const auto& [key, value] : i_stored.m_intParameters)
    {
        params.SetIntegerParameter(key, value);
    }
    for (const auto& [key, value] : i_stored.m_stringParameters)
    {
        params.SetStringParameter(key, value);
    }
    for (const auto& [key, value] : i_stored.m_boolParameters)
    {
        params.SetBooleanParameter(key, value);
    }
    for (const auto& [key, value] : i_stored.m_floatParameters)
    {
        params.SetFloatParameter(key, value);
    }
    return params;
}
} // namespace Brisko::Services::ABTesting
