#pragma once

#include <string_view>

// Log lines of the object model, routines and backend. They go to the engine console.
namespace engine::detail
{

void LogInfo(std::string_view i_message);
void LogWarning(std::string_view i_message);
void LogError(std::string_view i_message);

} // namespace engine::detail
