/*
 * Keeps one loaded particle system per file name as a template and builds new systems by copying
 * its settings. zu_particle_clone by file name loads the template on first use, then hands it to
 * the overload that copies. The templates live in ZuContext and are released together with their
 * state.
 */
#include "ZuParticle.h"

#include <map>
#include <string>

#include "ZuContext.h"
#include "ZuExitHooks.h"

// The particle templates of the framework's run.
struct ZuParticleState {
    std::map<std::string, engine::ParticleSystem*> templates;  // retained
    bool hooked = false;
    ~ZuParticleState() {
        for (auto& kv : templates) kv.second->release();
    }
};

namespace {
std::map<std::string, engine::ParticleSystem*>& templates() { return zu_context().particles.get().templates; }
}  // namespace

ZuCCParticleSystemQuad* ZuCCParticleSystemQuad::createWithTotalParticles(int count) {
    auto* p = new ZuCCParticleSystemQuad();
    if (!p->initWithTotalParticles(count)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

void __zu_particle_templates_reset() { zu_context().particles.reset(); }

void zu_particle_add(const char* file) {
    if (!file || templates().count(file)) return;
    engine::ParticleSystem* system = engine::ParticleSystem::create(file);
    // A failed load stores nothing, so the next call for the same file tries again.
    if (!system) return;
    system->retain();
    templates()[file] = system;
    // The flag sits in the same state as the templates, so a reset clears both and the next added
    // template registers the hook anew.
    if (!zu_context().particles.get().hooked) {
        zu_context().particles.get().hooked = true;
        zu_atexit([](void*) { __zu_particle_templates_reset(); }, nullptr);
    }
}

ZuCCParticleSystemQuad* zu_particle_clone(const char* file) {
    if (!file) return nullptr;
    zu_particle_add(file);
    auto it = templates().find(file);
    // The name is still absent here if the load failed, which gives null.
    return it == templates().end() ? nullptr : zu_particle_clone(it->second);
}

ZuCCParticleSystemQuad* zu_particle_clone(engine::ParticleSystem* t) {
    if (!t) return nullptr;
    // The particle count is fixed at creation; the other settings follow through setters.
    ZuCCParticleSystemQuad* p = ZuCCParticleSystemQuad::createWithTotalParticles(t->getTotalParticles());
    if (!p) return nullptr;
    // The copy is made setting by setting, so one that is not listed here keeps the value the
    // initialisation gave it. The template's position is copied too, and the copy stays there
    // until the caller moves it.
    p->setGravityParams(t->getGravityParams());
    p->setRadiusParams(t->getRadiusParams());
    p->setTexture(t->getTexture());
    p->setAngle(t->getAngle());
    p->setAngleVar(t->getAngleVar());
    p->setDuration(t->getDuration());
    p->setBlendFunc(t->getBlendFunc());
    p->setStartColor(t->getStartColor());
    p->setStartColorVar(t->getStartColorVar());
    p->setEndColor(t->getEndColor());
    p->setEndColorVar(t->getEndColorVar());
    p->setStartSize(t->getStartSize());
    p->setStartSizeVar(t->getStartSizeVar());
    p->setEndSize(t->getEndSize());
    p->setEndSizeVar(t->getEndSizeVar());
    p->setPosition(t->getPosition());
    p->setPosVar(t->getPosVar());
    p->setStartSpin(t->getStartSpin());
    p->setStartSpinVar(t->getStartSpinVar());
    p->setEndSpin(t->getEndSpin());
    p->setEndSpinVar(t->getEndSpinVar());
    p->setEmitterMode(t->getEmitterMode());
    p->setLife(t->getLife());
    p->setLifeVar(t->getLifeVar());
    p->setEmissionRate(t->getEmissionRate());
    return p;
}
