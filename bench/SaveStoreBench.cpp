/*
 * Times a key-value save store on disk under two loads: many small commits on one open store, and
 * repeated opening and closing of a filled one. Each benchmark makes its own temporary folder and
 * seeds 2000 keys before the timed loop. Messages the store reports mark the benchmark as failed.
 */
#include "platform/core/SaveStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One iteration is one frame: 100 of a 2000-key save change (ints, floats and
// strings) and are committed.
void BM_CommitFrameOf100ChangedKeys(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "furrow-savebench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern holds the real folder name only after this
    // call.
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    // The inner scope destroys the store before its folder is deleted.
    const fs::path dir = pattern;
    {
        furrow::SaveStore store(dir / "store.db", [&state](const std::string& message) {
            state.SkipWithError(message.c_str());
        });
        std::vector<std::string> keys;
        for (int i = 0; i < 2000; ++i) {
            keys.push_back("farm/field" + std::to_string(i) + "/state");
            store.SetInt(keys.back(), i);
        }
        // Commits the seed untimed, so the first frame doesn't pay for 2000 keys.
        store.Commit();

        int32_t frame = 0;
        for (auto _ : state) {
            ++frame;
            for (int i = 0; i < 100; ++i) {
                // The window moves on 100 keys a frame: frame 1 writes keys 100 to 199, frame 20
                // wraps to 0 to 99.
                const std::string& key = keys[(frame * 100 + i) % keys.size()];
                if (i % 3 == 0) store.SetInt(key, frame);
                else if (i % 3 == 1) store.SetFloat(key, static_cast<float>(frame) * 0.25f);
                else store.SetString(key, "sown in frame " + std::to_string(frame));
            }
            store.Commit();
        }
        state.SetItemsProcessed(state.iterations() * 100);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_CommitFrameOf100ChangedKeys)->Unit(benchmark::kMicrosecond);

// One iteration is a whole session on a 2000-key save: opening (checks,
// loading, removing the seal), one changed key, and closing (sealing).
void BM_OpenChangeOneKeyAndClose(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "furrow-savebench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    const fs::path file = fs::path(pattern) / "store.db";
    auto report = [&state](const std::string& message) { state.SkipWithError(message.c_str()); };
    {
        furrow::SaveStore store(file, report);
        for (int i = 0; i < 2000; ++i) store.SetString("farm/field" + std::to_string(i) + "/state", "sown");
    }
    int32_t session = 0;
    for (auto _ : state) {
        // Built and destroyed inside the loop body, so both opening and closing are timed.
        furrow::SaveStore store(file, report);
        store.SetInt("Session", ++session);
    }
    fs::remove_all(pattern);
}
BENCHMARK(BM_OpenChangeOneKeyAndClose)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
