/*
 * Checks that a console capture records what is logged while it is alive, that captures nest, and
 * that lines from several threads arrive whole. A capture built with true also keeps output off
 * stderr until it is destroyed.
 */
#include "engine/log/Console.h"

#include "support/ConsoleCapture.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using engine::Console;
using engine::ELogType;

TEST(Console, CaptureRecordsKindAndLineWhileInScope)
{
    // Logged before the capture exists, so it must be absent from the entries below.
    Console::Log("before");
    {
        test::ConsoleCapture capture(true);
        Console::Log("plain");
        Console::Warning("warn");
        Console::Error("err");
        Console::Assert("assert");
        Console::Exception("boom");
        const std::vector<test::ConsoleCapture::Entry> expected = {
            {ELogType::Log, "plain"},     {ELogType::Warning, "warn"},   {ELogType::Error, "err"},
            {ELogType::Assert, "assert"}, {ELogType::Exception, "boom"},
        };
        EXPECT_EQ(capture.Entries(), expected);
        EXPECT_EQ(capture.Lines(ELogType::Error), std::vector<std::string>{"err"});
        // Matches part of a line: "oo" occurs only in "boom".
        EXPECT_TRUE(capture.Contains("oo"));
        EXPECT_FALSE(Console::IsStderrEnabled());
    }
    EXPECT_TRUE(Console::IsStderrEnabled());
    // A new capture starts empty and does not take over lines recorded by an earlier one.
    test::ConsoleCapture later;
    EXPECT_EQ(later.Count(), 0u);
}

TEST(Console, NestedCapturesBothRecord)
{
    test::ConsoleCapture outer(true);
    {
        test::ConsoleCapture inner(true);
        Console::Log("x");
        EXPECT_EQ(inner.Count(), 1u);
    }
    Console::Log("y");
    // The outer capture also got "x", logged while the inner one was active, and then "y".
    EXPECT_EQ(outer.Count(), 2u);
}

TEST(Console, ThreadsLogWholeLines)
{
    test::ConsoleCapture capture(true);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            []
            {
                for (int i = 0; i < 200; ++i)
                {
                    Console::Warning("line from a worker");
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // Read only after all workers have joined, so the count is final: 4 threads times 200 lines is
    // 800.
    const auto lines = capture.Lines(ELogType::Warning);
    ASSERT_EQ(lines.size(), 800u);
    for (const std::string& line : lines)
    {
        EXPECT_EQ(line, "line from a worker");
    }
}
