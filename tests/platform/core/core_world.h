// A context-free stand-in for core tests: the core services installed as current, and a frame that
// runs the core phases in the frame loop's order (updates, timers, actions, queue, release pool).
#pragma once

#include <gtest/gtest.h>

#include "engine/core/action_runner.h"
#include "engine/core/counted.h"
#include "engine/core/events.h"
#include "engine/core/node.h"
#include "engine/core/queue.h"
#include "engine/core/scheduler.h"

namespace engine::test {

class CoreWorld : public ::testing::Test {
protected:
    void SetUp() override {
        live_ = Counted::liveCount();
        Scheduler::setCurrent(&scheduler);
        ActionRunner::setCurrent(&runner);
        Events::setCurrent(&events);
        MainQueue::shared().clear();
    }
    void TearDown() override {
        dropStage();
        runner.clear();
        scheduler.clear();
        events.clear();
        MainQueue::shared().clear();
        ReleasePool::frame().drain();
        Scheduler::setCurrent(nullptr);
        ActionRunner::setCurrent(nullptr);
        Events::setCurrent(nullptr);
        EXPECT_EQ(Counted::liveCount(), live_) << "counted objects leaked";
    }

    // One frame of the core phases; answers the frame number (the first frame is 1).
    int frame(double dt = 1.0 / 60) {
        ++frameIndex;
        scheduler.runUpdates(dt);
        scheduler.runTimers(dt);
        runner.step(dt);
        MainQueue::shared().drain();
        ReleasePool::frame().drain();
        return frameIndex;
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i)
            frame(dt);
    }

    // A running root node, held by the test.
    Node* stage() {
        if (!stage_) {
            stage_ = Node::create();
            stage_->onStageEnter();
            stage_->onStageEnterDone();
        }
        return stage_.get();
    }
    void dropStage() {
        if (!stage_) return;
        stage_->onStageExitBegin();
        stage_->onStageExit();
        stage_->cleanup();
        stage_ = nullptr;
    }

    Scheduler scheduler;
    ActionRunner runner;
    Events events;
    int frameIndex = 0;

private:
    Ptr<Node> stage_;
    long live_ = 0;
};

}  // namespace engine::test
