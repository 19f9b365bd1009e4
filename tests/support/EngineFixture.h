#pragma once

#include "engine/backend/HeadlessRunner.h"
#include "engine/object/Engine.h"

#include <gtest/gtest.h>

namespace test
{

// A fresh headless engine per test, current for the test's lifetime; step it through m_runner.
class EngineFixture : public ::testing::Test
{
protected:
    engine::backend::HeadlessRunner m_runner;

    engine::Engine& TheEngine() { return m_runner.engine(); }
    void Step(float i_fDelta = engine::backend::HeadlessRunner::kDefaultFrame) { m_runner.Step(i_fDelta); }
    void StepFrames(int i_frames, float i_fDelta = engine::backend::HeadlessRunner::kDefaultFrame)
    {
        m_runner.StepFrames(i_frames, i_fDelta);
    }
};

} // namespace test
