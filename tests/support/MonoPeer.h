#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace test
{

struct CommandResult
{
    int m_iStatus = -1;
    std::string m_sOutput; // standard output and error together
};

// Runs a shell command and collects what it prints.
CommandResult RunShell(const std::string& i_command);

// A C# program compiled with Mono into a temporary folder (removed with the peer) and run as a
// conformance peer. Unavailable, not failed, when mcs or mono is missing.
class MonoPeer
{
public:
    MonoPeer(const std::string& i_sName, const std::string& i_sSourcePath);
    ~MonoPeer();
    MonoPeer(const MonoPeer&) = delete;
    MonoPeer& operator=(const MonoPeer&) = delete;

    bool IsAvailable() const { return !m_folder.empty(); }
    bool IsBuilt() const { return m_bBuilt; }
    const std::string& BuildLog() const { return m_sBuildLog; }
    // A scratch folder beside the program, for the files the peer and the test exchange.
    const std::filesystem::path& Folder() const { return m_folder; }

    CommandResult Run(const std::string& i_args) const;

private:
    std::filesystem::path m_folder;
    std::string m_sBuildLog;
    bool m_bBuilt = false;
};

// A suite whose tests talk to one peer, compiled once per suite. Derived fixtures name the peer with
// `static constexpr const char* kPeerName` and its source with `kPeerSource`.
template <typename TDerived>
class MonoPeerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ms_peer = std::make_unique<MonoPeer>(TDerived::kPeerName, TDerived::kPeerSource); }
    static void TearDownTestSuite() { ms_peer.reset(); }

    void SetUp() override
    {
        if (!ms_peer->IsAvailable())
        {
            GTEST_SKIP() << "mcs and mono are not installed (scripts/setup installs them)";
        }
        ASSERT_TRUE(ms_peer->IsBuilt()) << ms_peer->BuildLog();
    }

    static CommandResult Peer(const std::string& i_args) { return ms_peer->Run(i_args); }
    static const std::filesystem::path& PeerFolder() { return ms_peer->Folder(); }

private:
    static inline std::unique_ptr<MonoPeer> ms_peer;
};

} // namespace test
