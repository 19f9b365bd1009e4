#include "NrbfTestTypes.h"

#include "engine/nrbf/Nrbf.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

// Conformance with a real .NET runtime: Mono's BinaryFormatter reads what we write and we read
// what it writes, over the types of peer/Peer.cs.
namespace
{

namespace fs = std::filesystem;

struct CommandResult
{
    int m_iStatus = -1;
    std::string m_sOutput;
};

CommandResult Shell(const std::string& i_command)
{
    CommandResult run;
    FILE* pipe = popen((i_command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
    {
        return run;
    }
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
    {
        run.m_sOutput += buffer.data();
    }
    const int status = pclose(pipe);
    run.m_iStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class NrbfMonoPeer : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (Shell("command -v mcs && command -v mono").m_iStatus != 0)
        {
            return;
        }
        ms_dir = fs::temp_directory_path() / ("skillet-nrbf-peer-" + std::to_string(getpid()));
        fs::create_directories(ms_dir);
        const CommandResult build = Shell("mcs -nologo -out:" + (ms_dir / "Assembly-CSharp.exe").string() + " " +
                                SKILLET_SOURCE_DIR "/tests/engine/nrbf/peer/Peer.cs");
        ms_sBuildLog = build.m_sOutput;
        ms_bReady = build.m_iStatus == 0;
    }

    static void TearDownTestSuite()
    {
        if (!ms_dir.empty())
        {
            std::error_code ignored;
            fs::remove_all(ms_dir, ignored);
        }
    }

    void SetUp() override
    {
        if (ms_dir.empty())
        {
            GTEST_SKIP() << "mcs and mono are not installed (scripts/setup installs them)";
        }
        ASSERT_TRUE(ms_bReady) << ms_sBuildLog;
    }

    static CommandResult Peer(const std::string& i_args)
    {
        return Shell("mono " + (ms_dir / "Assembly-CSharp.exe").string() + " " + i_args);
    }

    static inline fs::path ms_dir;
    static inline std::string ms_sBuildLog;
    static inline bool ms_bReady = false;
};

TEST_F(NrbfMonoPeer, RuntimeReadsWhatWeWrite)
{
    const auto bytes = engine::nrbf::Serialize(skillet_test::MakeConformanceRecord());
    ASSERT_TRUE(bytes);
    const fs::path file = ms_dir / "ours.bin";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                static_cast<std::streamsize>(bytes->size()));

    const CommandResult reading = Peer("read " + file.string());
    EXPECT_EQ(reading.m_iStatus, 0) << reading.m_sOutput;
}

TEST_F(NrbfMonoPeer, WeReadWhatTheRuntimeWrites)
{
    const fs::path file = ms_dir / "mono.bin";
    const CommandResult writing = Peer("write " + file.string());
    ASSERT_EQ(writing.m_iStatus, 0) << writing.m_sOutput;
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::string error;
    const auto record = engine::nrbf::Deserialize<skillet_test::ConformanceRecord>(bytes, &error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(*record, skillet_test::MakeConformanceRecord());
}

} // namespace
