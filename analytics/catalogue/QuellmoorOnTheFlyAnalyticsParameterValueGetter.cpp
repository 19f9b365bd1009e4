/*
 * Answers a fixed set of identifiers by asking the engine or the advert provider's metadata at the
 * moment of the call. The parameter store asks here before its own slots, so o_bFound decides
 * which value an event gets: true makes this answer win, even an empty or zero one, and false
 * hands the read on to the slot. Nothing is kept between calls, so two events can capture
 * different scenes or online states. Advert failures are turned into "not found" and do not reach
 * the caller.
 */
#include "analytics/catalogue/QuellmoorOnTheFlyAnalyticsParameterValueGetter.h"

#include "analytics/catalogue/AnalyticsConstants.h"
#include "analytics/catalogue/DeviceType.h"
#include "analytics/catalogue/IPrimaryAdProviderMetaDataSource.h"
#include "engine/device/Application.h"
#include "engine/device/SystemInfo.h"
#include "engine/net/Reachability.h"
#include "engine/object/Engine.h"
#include "engine/object/Scene.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace Quellmoor::Services::Analytics::AnalyticsWrap2
{
namespace
{
enum class EAdField
{
    Name,
    PluginVersion,
};

// Any failure on the way reads as not found.
bool TryAdProviderText(EAdField i_eField, std::string& o_text)
{
    try
    {
        IPrimaryAdProviderMetaDataSource* source = IPrimaryAdProviderMetaDataSource::Get();
        if (source == nullptr)
        {
            return false;
        }
        // Holding the shared pointer keeps the metadata alive while its text is read, even if the
        // source lets go of it.
        const auto metadata = source->GetServiceMetaDataForPrimaryProvider();
        if (!metadata)
        {
            return false;
        }
        o_text = i_eField == EAdField::Name ? metadata->GetHumanFriendlyName()
                                            : metadata->GetServiceProviderThirdPartyPluginVersion();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

void RemoveAll(std::string& io_text, std::string_view i_part)
{
    // The search resumes at the cut, not at the start, so taking "os" out of "ooss" leaves "os".
    // i_part must not be empty: an empty part is found at every position and the loop would not
    // end.
    for (std::size_t at = io_text.find(i_part); at != std::string::npos; at = io_text.find(i_part, at))
    {
        io_text.erase(at, i_part.size());
    }
}
} // namespace

// "Android OS 13" becomes "android os 13", then " os 13", then two spaces and "13", and finally
// "13". Lower-casing has to come first because the removals match case exactly.
std::string QuellmoorOnTheFlyAnalyticsParameterValueGetter::CleanOperatingSystemVersion(std::string i_description)
{
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF.
    std::transform(i_description.begin(), i_description.end(), i_description.begin(),
                   [](unsigned char i_c) { return static_cast<char>(std::tolower(i_c)); });
    RemoveAll(i_description, "android");
    RemoveAll(i_description, "os");
    const auto notSpace = [](unsigned char i_c) { return std::isspace(i_c) == 0; };
    i_description.erase(i_description.begin(), std::find_if(i_description.begin(), i_description.end(), notSpace));
    // base() of the reverse iterator points just past the last non-space character, so only
    // trailing spaces go. A text of spaces alone is already empty by now.
    i_description.erase(std::find_if(i_description.rbegin(), i_description.rend(), notSpace).base(),
                        i_description.end());
    return i_description;
}

std::int32_t QuellmoorOnTheFlyAnalyticsParameterValueGetter::GetIntegerParameter(const std::string& i_parameterID,
                                                                                 bool& o_bFound)
{
    // The server data version is answered with a constant 0, which counts as found and so hides
    // any stored value.
    o_bFound = std::string_view(i_parameterID) == AnalyticsConstants::kMeasureId_SERVER_DATA_VERSION_NUMBER;
    return o_bFound ? 0 : -1;
}

std::string QuellmoorOnTheFlyAnalyticsParameterValueGetter::GetStringParameter(const std::string& i_parameterID,
                                                                               bool& o_bFound)
{
    using C = AnalyticsConstants;
    // Compared as views: the constants' lengths are known, so most tests end at the length.
    const std::string_view id = i_parameterID;
    // Found is assumed up front; the advert branch replaces it with its own result, and an
    // identifier that matches no branch resets it at the end.
    o_bFound = true;
    if (id == C::kMeasureId_CLIENT_VERSION || id == C::kMeasureId_CLIENT_BUILD_NUMBER)
    {
        return engine::Application::Version();
    }
    if (id == C::kMeasureId_AD_PROVIDER || id == C::kMeasureId_AD_PROVIDER_VERSION ||
        id == C::kMeasureId_AD_SDK_VERSION)
    {
        std::string text;
        // Both version identifiers give the same plugin version text.
        o_bFound = TryAdProviderText(id == C::kMeasureId_AD_PROVIDER ? EAdField::Name : EAdField::PluginVersion, text);
        return o_bFound ? text : std::string();
    }
    if (id == C::kMeasureId_DEVICE_NAME)
    {
        return engine::SystemInfo::DeviceName();
    }
    if (id == C::kMeasureId_DEVICE_TYPE)
    {
        // A screen of unknown density reports MOBILE_PHONE, as IsTablet is false for it.
        return Toolbox::DeviceInfoUtils::DeviceType::IsTablet() ? "TABLET" : "MOBILE_PHONE";
    }
    if (id == C::kMeasureId_HARDWARE_VERSION)
    {
        return engine::SystemInfo::DeviceModel();
    }
    if (id == C::kMeasureId_OPERATING_SYSTEM)
    {
        return "android";
    }
    if (id == C::kMeasureId_OPERATING_SYSTEM_VERSION)
    {
        return CleanOperatingSystemVersion(engine::SystemInfo::OperatingSystem());
    }
    if (id == C::kMeasureId_USER_LANGUAGE)
    {
        const engine::SystemLanguage language = engine::SystemInfo::Language();
        return GetEnumTable(language).ToString(language);
    }
    if (id == C::kMeasureId_UI_SCENE)
    {
        engine::Engine* current = engine::Engine::Current();
        // With no current engine the empty name still counts as found, so the stored value is not
        // used.
        return current != nullptr ? current->GetActiveScene().name() : std::string();
    }
    o_bFound = false;
    return std::string();
}

bool QuellmoorOnTheFlyAnalyticsParameterValueGetter::GetBooleanParameter(const std::string& i_parameterID,
                                                                         bool& o_bFound)
{
    o_bFound = std::string_view(i_parameterID) == AnalyticsConstants::kMeasureId_ONLINE;
    if (!o_bFound)
    {
        return false;
    }
    // Any kind of connection counts as online; only NotReachable gives false.
    return engine::net::Reachability::InternetReachability() != engine::net::ENetworkReachability::NotReachable;
}

float QuellmoorOnTheFlyAnalyticsParameterValueGetter::GetFloatParameter(const std::string&, bool& o_bFound)
{
    // Float reads therefore come from the stored slots, and the -1 is only a filler.
    o_bFound = false;
    return -1.0f;
}
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
