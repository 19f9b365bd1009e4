// Write and read of a game-sized record (a 40-cell board of objects and a 58-entry
// enum-to-float dictionary) with our MS-NRBF serialiser and with Mono's BinaryFormatter on the
// same graph, in one run; prints the ratio of the two. Mono's side is skipped when mcs or mono is
// missing.
#include "engine/nrbf/Nrbf.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr double kGoalOverMono = 50.0;

// The C# side is BenchRecord in tests/engine/nrbf/peer/Peer.cs.
struct BenchRecord
{
    enum class EGroup : std::int32_t
    {
        First = 0,
        Last = 57,
    };
    friend constexpr engine::nrbf::TypeName NrbfEnumType(EGroup)
    {
        return {"SkilletTest.BenchRecord+EGroup", engine::nrbf::kGameLibrary};
    }

    struct BenchCell
    {
        static constexpr engine::nrbf::TypeName NrbfType{"SkilletTest.BenchRecord+BenchCell",
                                                         engine::nrbf::kGameLibrary};
        template <class A>
        void NrbfMembers(A& io_a)
        {
            io_a.Member("m_iLine", m_iLine);
            io_a.Member("m_iRow", m_iRow);
            io_a.Member("m_iLevel", m_iLevel);
            io_a.Member("m_bCovered", m_bCovered);
            io_a.Member("m_bMystery", m_bMystery);
        }
        std::int32_t m_iLine = 0;
        std::int32_t m_iRow = 0;
        std::int32_t m_iLevel = 0;
        bool m_bCovered = false;
        bool m_bMystery = false;
    };

    static constexpr engine::nrbf::TypeName NrbfType{"SkilletTest.BenchRecord", engine::nrbf::kGameLibrary};
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_cells", m_cells);
        io_a.Member("m_gold", m_gold);
    }
    std::vector<BenchCell> m_cells;
    std::map<EGroup, float> m_gold;
};

BenchRecord MakeRecord()
{
    BenchRecord record;
    for (int cell = 0; cell < 40; ++cell)
    {
        record.m_cells.push_back({cell / 5, cell % 5, cell % 13, cell % 3 == 0, cell % 7 == 0});
    }
    for (int group = 0; group < 58; ++group)
    {
        record.m_gold[static_cast<BenchRecord::EGroup>(group)] = 1.5f * static_cast<float>(group) + 0.25f;
    }
    return record;
}

void BM_NrbfWrite(benchmark::State& io_state)
{
    const BenchRecord record = MakeRecord();
    for (auto _ : io_state)
    {
        auto bytes = engine::nrbf::Serialize(record);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_NrbfWrite);

void BM_NrbfRead(benchmark::State& io_state)
{
    const std::vector<std::uint8_t> bytes = *engine::nrbf::Serialize(MakeRecord());
    for (auto _ : io_state)
    {
        auto record = engine::nrbf::Deserialize<BenchRecord>(bytes);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_NrbfRead);

std::string Shell(const std::string& i_command, int& o_status)
{
    std::string output;
    FILE* pipe = popen((i_command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
    {
        o_status = -1;
        return output;
    }
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
    {
        output += buffer.data();
    }
    const int status = pclose(pipe);
    o_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// Mono's nanoseconds per write and per read of the same graph; zero when Mono is unavailable.
std::pair<double, double> MonoTimes()
{
    int status = 0;
    Shell("command -v mcs && command -v mono", status);
    if (status != 0)
    {
        std::printf("mcs/mono not installed: Mono comparison skipped\n");
        return {0, 0};
    }
    const fs::path source = fs::path(__FILE__).parent_path().parent_path() / "tests/engine/nrbf/peer/Peer.cs";
    const fs::path dir = fs::temp_directory_path() / ("skillet-nrbf-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path exe = dir / "Assembly-CSharp.exe";
    const std::string build = Shell("mcs -nologo -optimize+ -out:" + exe.string() + " " + source.string(), status);
    double write = 0;
    double read = 0;
    if (status == 0)
    {
        const fs::path graph = dir / "bench.bin";
        const auto bytes = *engine::nrbf::Serialize(MakeRecord());
        std::ofstream(graph, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::istringstream lines(Shell("mono " + exe.string() + " bench " + graph.string() + " 20000", status));
        std::string key;
        double value = 0;
        while (lines >> key >> value)
        {
            (key == "write_ns" ? write : read) = key == "write_ns" || key == "read_ns" ? value : 0;
        }
    }
    else
    {
        std::printf("peer build failed:\n%s\n", build.c_str());
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return {write, read};
}

// Keeps our per-iteration times to compare with Mono's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& i_runs) override
    {
        // The best of the repetitions; the aggregate rows are skipped.
        for (const Run& run : i_runs)
        {
            if (run.run_type != Run::RT_Iteration)
            {
                continue;
            }
            const double ns = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMicrosecond ? 1e3 : 1.0);
            double& best = run.benchmark_name().find("Write") != std::string::npos ? m_fWriteNs : m_fReadNs;
            best = best > 0 ? std::min(best, ns) : ns;
        }
        ConsoleReporter::ReportRuns(i_runs);
    }
    double m_fWriteNs = 0;
    double m_fReadNs = 0;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("goal: write and read each %.0f times as fast as Mono's BinaryFormatter\n", kGoalOverMono);
    const auto [monoWrite, monoRead] = MonoTimes();
    if (monoWrite > 0 && monoRead > 0 && reporter.m_fWriteNs > 0 && reporter.m_fReadNs > 0)
    {
        std::printf("mono BinaryFormatter: write %.0f ns, read %.0f ns\n", monoWrite, monoRead);
        std::printf("ours: write %.0f ns, read %.0f ns\n", reporter.m_fWriteNs, reporter.m_fReadNs);
        std::printf("speed-up over Mono: write %.1fx, read %.1fx (goal: %.0fx each)\n", monoWrite / reporter.m_fWriteNs,
                    monoRead / reporter.m_fReadNs, kGoalOverMono);
    }
    benchmark::Shutdown();
    return 0;
}
