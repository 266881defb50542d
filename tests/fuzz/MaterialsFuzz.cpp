// Any bytes as assets/materials.json, read as the window and `furrow
// validate` read it: every fault comes back as a message.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/window/render/Palette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    furrow::ParseMaterialPalette(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
