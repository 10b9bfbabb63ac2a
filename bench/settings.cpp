// Settings store: set (one upsert in its own transaction) and get (from memory).
// Goal: under 50 us per set.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/services/log.h"
#include "engine/services/settings.h"

namespace {

// A store in a fresh temporary directory, removed at the end.
struct TempStore {
    TempStore() {
        // mkdtemp writes the final name over the X characters in place, so the pattern has to be a
        // writable array. On failure it returns null and dir stays empty.
        char pattern[] = "/tmp/orv-bench-settings-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "";
        store = engine::Settings::open(dir);
    }
    ~TempStore() {
        // The store is destroyed while its directory still exists. Left to member destruction, it
        // would go only after the removal below.
        store.reset();
        std::error_code ec;
        // With an error code passed in, a failed removal is reported through ec, not thrown out of
        // a destructor.
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    std::unique_ptr<engine::Settings> store;
};

void SetInt(benchmark::State& state) {
    TempStore t;
    // The value changes on each iteration, so no set repeats what is already stored.
    int32_t v = 0;
    for (auto _ : state)
        t.store->setInt("UserDefault_Golds", ++v);
    // The label shows which kind of store the times belong to, because a set that stays in memory
    // says nothing about the cost of a file.
    state.SetLabel(t.store->isInMemory() ? "in memory!" : "on file");
}
BENCHMARK(SetInt);

void SetIntOverManyKeys(benchmark::State& state) {
    TempStore t;
    int32_t v = 0;
    // The names are built ahead of the loop so that string building is not timed.
    std::vector<std::string> keys;
    for (int i = 0; i < 76; ++i)
        keys.push_back("UserDefault_Key" + std::to_string(i));
    for (auto _ : state) {
        // v is both the counter and the value: at v = 77 the index is 77 % 76 = 1, so
        // UserDefault_Key1 is set to 77, its second write.
        t.store->setInt(keys[static_cast<size_t>(v) % keys.size()], v);
        ++v;
    }
}
BENCHMARK(SetIntOverManyKeys);

void SetString(benchmark::State& state) {
    TempStore t;
    const std::string value(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state)
        t.store->setString("UserDefault_Stars", value);
    // Only the bytes of the value are counted, not those of the key.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SetString)->Arg(64)->Arg(4096);

void GetInt(benchmark::State& state) {
    TempStore t;
    for (int i = 0; i < 76; ++i)
        t.store->setInt("UserDefault_Key" + std::to_string(i), i);
    // The key is one of the 76 stored above, so the lookup finds 40 and does not fall back to the
    // default.
    const std::string key = "UserDefault_Key40";
    for (auto _ : state)
        benchmark::DoNotOptimize(t.store->getInt(key, 0));
}
BENCHMARK(GetInt);

void GetString(benchmark::State& state) {
    TempStore t;
    t.store->setString("UserDefault_Props", "1_3,2_3,3_3,4_3,6_3,");
    for (auto _ : state)
        benchmark::DoNotOptimize(t.store->getString("UserDefault_Props", ""));
}
BENCHMARK(GetString);

}  // namespace
