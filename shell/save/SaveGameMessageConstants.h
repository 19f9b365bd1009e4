#pragma once

#include <string_view>

namespace Quellmoor::Features::SaveSystem
{

// Keys the app save system posts on the message bus, with no parameters.
struct SaveGameMessageConstants
{
    static constexpr std::string_view LOAD_COMPLETE = "LoadComplete";
    static constexpr std::string_view PRE_SAVE = "PreSave";
    static constexpr std::string_view SAVE_COMPLETE = "SaveComplete";
};

} // namespace Quellmoor::Features::SaveSystem
