// Any bytes as a picture of assets/pictures, decoded as the window and
// `furrow validate` decode one: a bad or huge picture is refused with a
// message, never a crash or a decoding that eats the memory.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/window/gl/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    furrow::DecodePicture(std::string_view(reinterpret_cast<const char*>(data), size), "assets/pictures/fuzz.png");
    return 0;
}
