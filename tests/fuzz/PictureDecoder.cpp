// The picture decoder built into the picture fuzz target from its source,
// so that it is instrumented: libFuzzer then follows its branches, and the
// sanitizers watch its reads and writes. The target's own copy takes the
// place of the prebuilt library's.

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
