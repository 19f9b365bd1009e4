#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The Pangle advert-network kit as the app sees it: a configuration with the app id and a start
// call that reports success and a message once. The completion always runs on the main thread,
// from the frame loop, never inside Start.
namespace engine::kits::pangle
{
struct PangleConfig
{
    std::optional<std::string> m_appId;
};

class IPangleKit
{
public:
    virtual ~IPangleKit() = default;
    [[nodiscard]] virtual PangleConfig& GetConfig() = 0;
    virtual void Start(std::function<void(bool i_bSuccess, const std::string& i_message)> i_onComplete) = 0;
};

// The offline stand-in: a start with an app id succeeds, one without fails, at the next frame.
class LocalPangleKit : public IPangleKit
{
public:
    [[nodiscard]] PangleConfig& GetConfig() override { return m_config; }
    void Start(std::function<void(bool, const std::string&)> i_onComplete) override;

private:
    PangleConfig m_config;
};

// A scriptable kit for tests: records each start and the app id it saw, and completes when told.
class FakePangleKit : public IPangleKit
{
public:
    [[nodiscard]] PangleConfig& GetConfig() override { return m_config; }
    void Start(std::function<void(bool, const std::string&)> i_onComplete) override;

    // Answers the pending start on the next frame; false when none is pending.
    bool Complete(bool i_bSuccess, const std::string& i_message);
    [[nodiscard]] int GetStartCount() const { return m_iStartCount; }
    [[nodiscard]] const std::optional<std::string>& GetStartedAppId() const { return m_startedAppId; }

private:
    PangleConfig m_config;
    std::function<void(bool, const std::string&)> m_pending;
    std::optional<std::string> m_startedAppId;
    int m_iStartCount = 0;
};

// The kit the app talks to: the local stand-in unless one was set (tests set a fake).
class PangleKit
{
public:
    static std::shared_ptr<IPangleKit> Get();
    // Null restores the local stand-in.
    static void Set(std::shared_ptr<IPangleKit> i_kit);
};
} // namespace engine::kits::pangle
