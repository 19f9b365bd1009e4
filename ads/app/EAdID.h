#pragma once

#include "engine/text/EnumTable.h"

namespace Quellmoor::Services::Ads
{
// The game's advert ids; the advert service knows each by its enumerator name.
enum class EAdID : int
{
    Invalid = -1,
    WatchAdToDoubleCoinProduction = 0,
    WatchAdToPrestige = 1,
    WatchAdToUpgradeMysteryBox = 2,
    WatchAdToDoubleOfflineEarnings = 3,
    WatchAdToOpenStore = 4,
    CoreSceneBanner = 5,
    Noof = 6,
};
const engine::text::EnumTable<EAdID>& GetEnumTable(EAdID);
} // namespace Quellmoor::Services::Ads
