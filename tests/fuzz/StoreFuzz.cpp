// Any bytes as a save store file: opening it for reading and for playing
// must neither crash nor hang, whatever it holds.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/SaveStore.h"

namespace {

// Makes the folder on the first call and keeps it for the whole process. mkdtemp fills in the X's
// in place, so processes running side by side do not share a store file.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "furrow-fuzz-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = Folder() / "store.db";
    for (const auto access : {furrow::SaveStore::Access::ReadOnly, furrow::SaveStore::Access::ReadWrite}) {
        // Written again for each access mode, so the second one also opens the raw input and not
        // what the first left behind.
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
        {
            furrow::SaveStore store(file, [](const std::string&) {}, access);
            for (const auto& entry : store.Entries()) store.GetString(entry.key);
            store.SetInt("Coins", 1000);
        }
        std::error_code ignored;
        // Runs after the inner block has closed the store, and clears the whole folder so that
        // files created beside store.db do not reach the next round.
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) std::filesystem::remove(entry, ignored);
    }
    return 0;
}
