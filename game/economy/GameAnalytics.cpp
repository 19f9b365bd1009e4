#include "game/economy/GameAnalytics.h"

namespace
{
    class SilentAnalytics final : public IGameAnalytics
    {
    public:
        void SetIntegerParameter(std::string_view, int) override {}
        void SetStringParameter(std::string_view, std::string_view) override {}
        void SetBooleanParameter(std::string_view, bool) override {}
        void SendEvent(std::string_view) override {}
    };

    SilentAnalytics s_silent;
    IGameAnalytics* s_front = nullptr;
}

IGameAnalytics& GameAnalytics::Get()
{
    return s_front != nullptr ? *s_front : s_silent;
}

void GameAnalytics::Set(IGameAnalytics* i_front)
{
    s_front = i_front;
}
