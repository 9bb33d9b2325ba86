// A fresh director per test and a clock that steps in 1/60 s frames.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/trace.h"
#include "engine/director/director.h"

namespace enginetest {

// Resets the global director around each test, records trace events and steps time by hand in 1/60
// s frames. Some tests call SetUp again between cases; that renews the director but does not clear
// events.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetDirector();
        engine::setTraceSink([this](const engine::TraceEvent& e) { events.push_back(e); });
    }
    void TearDown() override {
        // The sink holds this, so it has to be gone before the fixture is.
        engine::setTraceSink(nullptr);
        engine::resetDirector();
    }
    // Advances whole frames covering `seconds`.
    void run(double seconds) {
        int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) engine::director().advance(1.0 / 60);
    }
    void frame() { engine::director().advance(1.0 / 60); }
    engine::Scene* runScene() {
        auto s = engine::Scene::create();
        s->setTitle("TestScene");
        // Taken before the move, which leaves s empty.
        engine::Scene* raw = s.get();
        engine::director().runWithScene(std::move(s));
        return raw;
    }
    std::vector<engine::TraceEvent> events;
};

}  // namespace enginetest
