// Any bytes as a scene file, read as `furrow validate` reads one: every
// fault must come back as a message, never a crash or a hang.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/setup/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"

namespace {

furrow::Engine& GameEngine() {
    static const std::unique_ptr<furrow::Engine> engine = [] {
        auto made = std::make_unique<furrow::Engine>(furrow::EngineOptions{FURROW_SOURCE_DIR, {}, 5489u, true});
        made->faultSink = [](const std::string&) {};
        furrow::PrepareGame(*made);
        return made;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    furrow::Engine& engine = GameEngine();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("furrow-fuzz-scene-" + std::to_string(getpid()) + ".json");
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    furrow::ReadSceneFile(file, FURROW_SOURCE_DIR, engine.Assets());
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return 0;
}
