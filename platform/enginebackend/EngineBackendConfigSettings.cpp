/*
 * Cleans the advert game ids by cutting white space from both ends.
 */
#include "platform/enginebackend/EngineBackendConfigSettings.h"

#include <string_view>

namespace Brisko::ServiceProviders::TavrikAdaptersEngine
{
namespace
{
std::string Trimmed(std::string_view i_text)
{
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    const std::size_t first = i_text.find_first_not_of(kSpace);
    // Covers both an empty text and one of nothing but white space; without it the length below
    // would be computed from npos.
    if (first == std::string_view::npos)
    {
        return {};
    }
    // For "  ab " the first kept position is 2 and the last is 3, so the length is 3 - 2 + 1 = 2
    // and "ab" remains.
    return std::string(i_text.substr(first, i_text.find_last_not_of(kSpace) - first + 1));
}
} // namespace

void EngineAdsConfigSettings::SafetyChecks()
{
    IOSEngineGameID = Trimmed(IOSEngineGameID);
    AndroidGooglePlayStoreEngineGameID = Trimmed(AndroidGooglePlayStoreEngineGameID);
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersEngine
