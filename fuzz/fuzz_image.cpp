// Image decoding as textures and particle pictures use it: any bytes give pixels or a refusal,
// and accepted pixels are exactly width x height x 4 bytes.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    engine::Image image;
    std::string error;
    if (!engine::decodeImage(data, size, image, error)) return 0;
    if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) std::abort();
    return 0;
}
