#pragma once

#include "engine/time/DateTime.h"

#include <string>
#include <string_view>

namespace Brisko::Services::Timekeeping
{
// Shifts every timestamp the Time service hands out; UnModifyThisTimestamp is the inverse.
class ITimeModifier
{
public:
    virtual ~ITimeModifier() = default;

    virtual std::string GetTimeModifierID() const = 0;
    virtual engine::DateTime ModifyThisTimestamp(std::string_view i_opInfo, engine::DateTime i_timestamp) const = 0;
    virtual engine::DateTime UnModifyThisTimestamp(std::string_view i_opInfo, engine::DateTime i_timestamp) const = 0;
};
} // namespace Brisko::Services::Timekeeping
