// The web build's stb_image: on the desktop Debian's libstb provides it; emscripten links what
// it compiles, so the implementation is compiled here once for the engine.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
