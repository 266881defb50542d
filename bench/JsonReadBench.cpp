#include "platform/core/JsonFile.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// Reading project JSON files of 1, 4 and 15 MB (the reader's cap is 16 MiB):
// the time a file takes should grow with its size and no faster.

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The driving scene's objects again and again, renamed so the file stays a
// valid scene: the shape of a large real scene.
std::string SceneLike(size_t bytes) {
    std::ifstream in(fs::path(FURROW_SOURCE_DIR) / "scenes" / "GamePlay.json");
    const Json scene = Json::parse(in);
    Json objects = Json::array();
    std::string text;
    for (int copy = 0; text.size() < bytes; ++copy) {
        for (Json object : scene["objects"]) {
            object["name"] = object["name"].get<std::string>() + " " + std::to_string(copy);
            objects.push_back(std::move(object));
        }
        text = Json{{"objects", objects}}.dump(1);
    }
    return text;
}

// One long list of small objects, as a field of patches written out one by
// one: the shape that costs a reader most per byte.
std::string FlatList(size_t bytes) {
    std::string text = "{\"objects\": [";
    for (int i = 0; text.size() < bytes; ++i) {
        text += (i ? ",\n" : "\n") + std::string("{\"name\": \"Patch ") + std::to_string(i) +
                "\", \"position\": [" + std::to_string(i % 300) + ", 0, " + std::to_string(i / 300) + "]}";
    }
    return text + "\n]}";
}

void Read(benchmark::State& state, std::string (*make)(size_t)) {
    const size_t bytes = static_cast<size_t>(state.range(0)) << 20;
    std::string pattern = (fs::temp_directory_path() / "furrow-jsonbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    const fs::path file = fs::path(pattern) / "Scene.json";
    std::ofstream(file) << make(bytes);
    for (auto _ : state) {
        furrow::JsonFileRead read = furrow::ReadJsonFile(file, "Scene.json");
        if (!read.document) state.SkipWithError(read.fault.c_str());
        benchmark::DoNotOptimize(read.document);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(file)));
    fs::remove_all(pattern);
}

void BM_ReadSceneLikeFile(benchmark::State& state) { Read(state, SceneLike); }
void BM_ReadFlatListFile(benchmark::State& state) { Read(state, FlatList); }
BENCHMARK(BM_ReadSceneLikeFile)->Arg(1)->Arg(4)->Arg(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFlatListFile)->Arg(1)->Arg(4)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
