// Child lookup by tag among many children (the play layer finds bubbles among 1,100 by tag).
// Goal: constant time, the same at 110, 1,100 and 11,000 children.
#include <benchmark/benchmark.h>

#include "engine/core/node.h"
#include "testing/harness.h"

namespace {

using namespace engine;

void BM_ChildByTag(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    test::HarnessOptions options;
    options.checkLeaks = false;
    options.captureLog = false;
    test::Harness harness(options);
    Ptr<Node> parent = Node::create();
    // Tags run from 0 to count - 1 without gaps, so every lookup below finds a child; the z order
    // cycles through five values independently of the tag.
    for (int i = 0; i < count; ++i)
        parent->add(Node::create(), i % 5, i);
    int tag = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parent->childByTag(tag));
        // 7919 shares no factor with 110, 1,100 or 11,000, so the walk visits every tag once
        // before it repeats. At 1,100 it goes 0, 219, 438, and so on.
        tag = (tag + 7919) % count;
    }
}
BENCHMARK(BM_ChildByTag)->Arg(110)->Arg(1100)->Arg(11000);

void BM_ChildByName(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    test::HarnessOptions options;
    options.checkLeaks = false;
    options.captureLog = false;
    test::Harness harness(options);
    Ptr<Node> parent = Node::create();
    // The names are built and kept before timing starts, so the loop measures the lookup and not
    // string building.
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("bubble" + std::to_string(i));
        parent->add(Node::create(), 0, names.back());
    }
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parent->childByName(names[i]));
        i = (i + 7919) % count;
    }
}
BENCHMARK(BM_ChildByName)->Arg(110)->Arg(1100)->Arg(11000);

}  // namespace
