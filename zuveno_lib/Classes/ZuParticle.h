#pragma once
// Particle templates: each particle file is read once and kept; screens take independent
// copies of it to add and position.
#include "engine/scene/ParticleSystem.h"

// The engine's quad particle system, unchanged; the framework's copies are of this class.
class ZuCCParticleSystemQuad : public engine::ParticleSystem {
public:
    static ZuCCParticleSystemQuad* createWithTotalParticles(int count);
    const char* className() const override { return "ZuCCParticleSystemQuad"; }
};

// Reads the template once (an exit hook releases every template).
void zu_particle_add(const char* file);
// A new autoreleased copy of the file's template (read on first use); null when it cannot load.
ZuCCParticleSystemQuad* zu_particle_clone(const char* file);
// A new autoreleased copy of `system`.
ZuCCParticleSystemQuad* zu_particle_clone(engine::ParticleSystem* system);
// Releases every template (tests; the exit hook).
void __zu_particle_templates_reset();
