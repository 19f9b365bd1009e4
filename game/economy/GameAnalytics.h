#pragma once

#include <string>
#include <string_view>

// The analytics front the game reports through: typed parameters that stay set until set again, and
// catalogue events sent with the parameters stored at that moment. By default it is the analytics
// catalogue of the running scenes; tests register a recorder in its place.
class IGameAnalytics
{
public:
    virtual ~IGameAnalytics() = default;
    virtual void SetIntegerParameter(std::string_view i_id, int i_value) = 0;
    virtual void SetStringParameter(std::string_view i_id, std::string_view i_value) = 0;
    virtual void SetBooleanParameter(std::string_view i_id, bool i_value) = 0;
    virtual void SendEvent(std::string_view i_id) = 0;
};

class GameAnalytics
{
public:
    // The registered front, or the analytics catalogue.
    static IGameAnalytics& Get();
    // The front must outlive its registration; null restores the catalogue.
    static void Set(IGameAnalytics* i_front);
};
