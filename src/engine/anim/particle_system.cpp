/*
 * Simulates particles on the CPU: spawns them in world space, moves them in straight lines and
 * removes them when their lifetime is over. Awake clamps the settings and seeds the random stream
 * before emission can begin. Update ages and removes particles first, then turns the emission rate
 * into a whole number for Emit, which applies the cap and spawns through EmitOne. Playing only
 * controls automatic emission, so live particles keep moving after Stop.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace dovo {
namespace {

// Replaces a value below `lo` (or not finite) with `lo`, and says so.
template <class T>
void ClampLow(T& value, T lo, const char* field, const std::string& path) {
    if constexpr (std::is_floating_point_v<T>) {
        // Infinity would pass the comparison alone, hence isfinite. That test makes sense only for
        // floating types, so integers take the other branch.
        if (std::isfinite(value) && value >= lo) return;
    } else {
        if (value >= lo) return;
    }
    std::ostringstream text;
    text << "particles: [" << path << "] " << field << " " << value << " is below " << lo << "; "
         << lo << " is used";
    LogWarning(text.str());
    value = lo;
}

}  // namespace

void ParticleSystem::Sanitize() {
    const std::string path = transform().Path();
    ClampLow(emissionRate, 0.0f, "emissionRate", path);
    ClampLow(lifetime, 0.0f, "lifetime", path);
    ClampLow(startSize, 0.0f, "startSize", path);
    ClampLow(radius, 0.0f, "radius", path);
    ClampLow(maxParticles, 0, "maxParticles", path);
    if (maxParticles > kMaxParticles) {
        LogWarning("particles: [" + path + "] maxParticles " + std::to_string(maxParticles) +
                   " is above " + std::to_string(kMaxParticles) + "; that is used");
        maxParticles = kMaxParticles;
    }
    // A negative speed is kept, as it is a usable value: particles then move against their
    // emission direction.
    if (!std::isfinite(startSpeed)) {
        LogWarning("particles: [" + path + "] startSpeed is not a number; 0 is used");
        startSpeed = 0;
    }
}

void ParticleSystem::Awake() {
    Sanitize();
    // The path is hashed only when seed is 0, so renaming or reparenting such an object changes
    // its random stream.
    random_ =
        SeededRandom(seed != 0 ? static_cast<std::uint64_t>(seed) : HashSeed(transform().Path()));
    if (playOnAwake) Play();
}

void ParticleSystem::Play() { playing_ = true; }

void ParticleSystem::Stop() {
    playing_ = false;
    // Drops the fraction still owed, so a later Play starts counting from zero.
    carry_ = 0;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::OnDisable() {
    // Nothing of an inactive system is drawn; it starts afresh when shown again.
    particles_.clear();
    // playing_ is left as it is, so a system that was emitting goes on emitting once it is enabled
    // again.
    carry_ = 0;
}

void ParticleSystem::EmitOne() {
    Vec3 local{0, 0, 0};
    Vec3 direction{0, 1, 0};
    switch (shape) {
        case ParticleShape::Point:
            direction = random_.UnitVector();
            break;
        case ParticleShape::Sphere:
            direction = random_.UnitVector();
            // The cube root evens out the density by volume. Half the radius encloses an eighth of
            // the ball, and a draw of 0.125 gives exactly 0.5; without the root, particles would
            // crowd the centre.
            local = direction * (radius * std::cbrt(random_.Uniform()));
            break;
        case ParticleShape::Box:
            // Braces evaluate from left to right, so x, y and z take their draws in a fixed order
            // and a seed gives the same positions.
            local = {random_.Range(-0.5f, 0.5f) * boxSize.x, random_.Range(-0.5f, 0.5f) * boxSize.y,
                     random_.Range(-0.5f, 0.5f) * boxSize.z};
            break;
    }
    const Transform& t = transform();
    Particle p;
    p.position = t.TransformPoint(local);
    // Only the rotation is applied, so the object's scale doesn't alter the speed.
    p.velocity = t.rotation() * direction * startSpeed;
    p.size = startSize;
    p.color = startColor;
    p.lifetime = lifetime;
    particles_.push_back(p);
    ++emitted_;
}

void ParticleSystem::Emit(int count) {
    if (!isActiveAndEnabled()) return;  // nothing of a hidden system is simulated
    // Requests beyond the cap are dropped, not queued: with 490 live and a cap of 500, Emit(20)
    // adds 10. A zero or negative count adds none.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) EmitOne();
}

void ParticleSystem::Update() {
    const float dt = static_cast<float>(world().time().deltaTime);
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so expired particles free their places under the cap and new ones
    // begin at age 0. erase_if keeps the order, which leaves the oldest first.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    // Carries fractions across frames to hold the rate at any frame length. At 10 per second and
    // steps of 0.016, each frame adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
    carry_ += static_cast<double>(emissionRate) * dt;
    const double whole = std::floor(carry_);
    carry_ -= whole;
    // Limited while still a double, since converting a value too large for int is undefined.
    Emit(static_cast<int>(std::min(whole, static_cast<double>(kMaxParticles))));
}

namespace {
int CountOf(const ParticleSystem& s) { return s.particleCount(); }
}  // namespace

DOVO_REFLECT(ParticleSystem, type) {
    RegisterEnum<ParticleShape>({{"Point", ParticleShape::Point},
                                 {"Sphere", ParticleShape::Sphere},
                                 {"Box", ParticleShape::Box}});
    type.Base<Behaviour>()
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("shape", &ParticleSystem::shape)
        .Field("radius", &ParticleSystem::radius)
        .Field("boxSize", &ParticleSystem::boxSize)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("seed", &ParticleSystem::seed)
        .State("isPlaying", &ParticleSystem::playing_)
        .Property<int>("particleCount", &CountOf, nullptr)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit);
}

}  // namespace dovo
