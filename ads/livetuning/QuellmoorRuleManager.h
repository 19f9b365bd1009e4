#pragma once

#include "ads/livetuning/RuleManager.h"

namespace Quellmoor::Services::Rules
{
// The app's rule manager: the framework one as it is.
class QuellmoorRuleManager : public Brisko::Services::Rules::RuleManager
{
};
} // namespace Quellmoor::Services::Rules
