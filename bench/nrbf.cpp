// Write and read of a game-sized record (a 40-cell board of objects and a 58-entry
// enum-to-float dictionary) with our MS-NRBF serialiser and with Mono's BinaryFormatter on the
// same graph, in one run; prints the ratio of the two. The two sides take turns, ours and then
// Mono's, for two rounds, and each keeps its best. Mono's side is skipped when mcs or mono is
// missing.
#include "engine/nrbf/Nrbf.h"

#include "support/PeerRun.h"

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
using bench::Quoted;
using bench::Shell;

constexpr double kGoalOverMono = 50.0;
// A round can meet a busy machine on either side.
constexpr int kRounds = 2;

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

// Mono's BinaryFormatter on the same graph, built once; disabled, with the reason printed, when
// mcs or mono is missing or the build fails.
class MonoPeer
{
public:
    MonoPeer()
    {
        int status = 0;
        Shell("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1", status);
        if (status != 0)
        {
            std::printf("mcs/mono not installed: Mono comparison skipped\n");
            return;
        }
        const fs::path source = fs::path(__FILE__).parent_path().parent_path() / "tests/engine/nrbf/peer/Peer.cs";
        m_dir = fs::temp_directory_path() / ("skillet-nrbf-bench-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
        const std::string build =
            Shell("mcs -nologo -optimize+ -out:" + Quoted(Exe()) + " " + Quoted(source) + " 2>&1", status);
        if (status != 0)
        {
            std::printf("peer build failed:\n%s\n", build.c_str());
            Remove();
            return;
        }
        const auto bytes = *engine::nrbf::Serialize(MakeRecord());
        std::ofstream(Graph(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~MonoPeer() { Remove(); }
    MonoPeer(const MonoPeer&) = delete;
    MonoPeer& operator=(const MonoPeer&) = delete;

    bool Ready() const { return !m_dir.empty(); }

    // Nanoseconds per write and per read; zero when the run fails.
    std::pair<double, double> Time() const
    {
        int status = 0;
        std::istringstream lines(Shell("mono " + Quoted(Exe()) + " bench " + Quoted(Graph()) + " 20000 2>&1", status));
        double write = 0;
        double read = 0;
        std::string key;
        double value = 0;
        while (lines >> key >> value)
        {
            (key == "write_ns" ? write : read) = key == "write_ns" || key == "read_ns" ? value : 0;
        }
        return {write, read};
    }

private:
    fs::path Exe() const { return m_dir / "Assembly-CSharp.exe"; }
    fs::path Graph() const { return m_dir / "bench.bin"; }
    void Remove()
    {
        if (!m_dir.empty())
        {
            std::error_code ignored;
            fs::remove_all(m_dir, ignored);
            m_dir.clear();
        }
    }

    fs::path m_dir;
};

// Keeps our per-iteration times to compare with Mono's: the last run's and the best.
class RatioReporter : public bench::OnceContextReporter
{
public:
    void ReportRuns(const std::vector<Run>& i_runs) override
    {
        // The aggregate rows of repetitions are skipped.
        for (const Run& run : i_runs)
        {
            if (run.run_type != Run::RT_Iteration)
            {
                continue;
            }
            const double ns = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMicrosecond ? 1e3 : 1.0);
            const bool write = run.benchmark_name().find("Write") != std::string::npos;
            (write ? m_fLastWriteNs : m_fLastReadNs) = ns;
            double& best = write ? m_fWriteNs : m_fReadNs;
            best = best > 0 ? std::min(best, ns) : ns;
        }
        OnceContextReporter::ReportRuns(i_runs);
    }
    double m_fWriteNs = 0;
    double m_fReadNs = 0;
    double m_fLastWriteNs = 0;
    double m_fLastReadNs = 0;
};

// The least of two times, where zero is none.
double Best(double i_a, double i_b)
{
    return i_a > 0 && i_b > 0 ? std::min(i_a, i_b) : std::max(i_a, i_b);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    const MonoPeer mono;
    double monoWrite = 0;
    double monoRead = 0;
    for (int round = 1; round <= kRounds; ++round)
    {
        benchmark::RunSpecifiedBenchmarks(&reporter);
        if (!mono.Ready())
        {
            continue;
        }
        const auto [write, read] = mono.Time();
        std::printf("round %d: ours write %.0f ns, read %.0f ns; mono BinaryFormatter write %.0f ns, read %.0f ns\n",
                    round, reporter.m_fLastWriteNs, reporter.m_fLastReadNs, write, read);
        monoWrite = Best(monoWrite, write);
        monoRead = Best(monoRead, read);
    }
    std::printf("goal: write and read each %.0f times as fast as Mono's BinaryFormatter\n", kGoalOverMono);
    if (monoWrite > 0 && monoRead > 0 && reporter.m_fWriteNs > 0 && reporter.m_fReadNs > 0)
    {
        std::printf("best of %d rounds: mono BinaryFormatter write %.0f ns, read %.0f ns\n", kRounds, monoWrite,
                    monoRead);
        std::printf("ours: write %.0f ns, read %.0f ns\n", reporter.m_fWriteNs, reporter.m_fReadNs);
        std::printf("speed-up over Mono: write %.1fx, read %.1fx (goal: %.0fx each)\n", monoWrite / reporter.m_fWriteNs,
                    monoRead / reporter.m_fReadNs, kGoalOverMono);
    }
    benchmark::Shutdown();
    return 0;
}
