#pragma once

#include "engine/object/ServiceRegistry.h"

#include <string>
#include <string_view>

// The analytics front the game reports through: typed parameters that stay set until set again, and
// catalogue events sent with the parameters stored at that moment. By default it is the analytics
// catalogue of the running scenes; tests publish a recorder in its place.
class IGameAnalytics
{
public:
    // The one published in the engine answers; a later one takes over.
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    virtual ~IGameAnalytics() = default;
    virtual void SetIntegerParameter(std::string_view i_id, int i_value) = 0;
    virtual void SetStringParameter(std::string_view i_id, std::string_view i_value) = 0;
    virtual void SetBooleanParameter(std::string_view i_id, bool i_value) = 0;
    virtual void SendEvent(std::string_view i_id) = 0;
};

class GameAnalytics
{
public:
    // The front published in the current engine (engine::Publish<IGameAnalytics>), or the analytics catalogue.
    static IGameAnalytics& Get();
};
