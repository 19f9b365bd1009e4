#pragma once

#include "ads/livetuning/StatManager.h"

namespace Quellmoor::Services::Rules
{
// The app's stat manager: the framework one as it is.
class QuellmoorStatManager : public Brisko::Services::Rules::StatManager
{
};
} // namespace Quellmoor::Services::Rules
