// Particle templates, with their embedded texture (Base64 of gzip or zlib, inflated, then
// decoded as an image the way the particle system does). Any bytes give a template or a refusal.
#include "FuzzSupport.h"
#include "engine/io/formats/ParticleConfig.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    engine::ParticleConfig config;
    if (!engine::ParticleConfig::parse(data, size, config, "fuzz.plist").ok()) return 0;
    if (!config.textureImage.empty()) {
        engine::Image image;
        std::string error;
        engine::decodeImage(config.textureImage.data(), config.textureImage.size(), image, error);
    }
    return 0;
}
