#include "BundleFuzzTarget.h"
#include "engine/io/Files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
// Replays the fuzz corpus (seeds and every input the fuzzer once found interesting).
TEST(BundleFuzzCorpus, EveryInputIsHandled)
{
    const std::filesystem::path corpus = std::filesystem::path(SKILLET_TEST_FIXTURES) / "bundle" / "corpus";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
    {
        const auto bytes = engine::Files::ReadAllBytes(entry.path().string());
        ASSERT_TRUE(bytes) << entry.path();
        EXPECT_EQ(BundleFuzzOneInput(bytes->data(), bytes->size()), 0) << entry.path();
        ++count;
    }
    EXPECT_GT(count, 0);
}
} // namespace
