#pragma once
// Particle systems: emit short-lived quads from a point, a sphere or a box. The engine only
// simulates; the renderer reads particles() each frame and draws camera-facing quads.
//
//   {"type": "ParticleSystem", "emissionRate": 20, "lifetime": 1.5, "startSpeed": 0.5,
//    "startSize": 0.2, "startColor": "#FFE066", "shape": "Box", "boxSize": [2, 0.1, 2]}
//
// - Shapes: Point (from the object's position, directions over the whole sphere), Sphere
//   (from inside "radius", moving outwards), Box (from inside "boxSize", full extents, moving
//   along the object's up axis). Particles live in world space: moving the object later does
//   not drag the ones already emitted.
// - Simulated in Update (frame step 5) on game time, so it freezes at time scale 0.
// - Deterministic: the random stream is seeded from "seed", or from the object's path when
//   seed is 0; the game's own random numbers are never touched.
// - Bad numbers (negative rate, lifetime, size, radius or cap) are clamped when the system
//   wakes, with a warning "particles: [Object/Path] ...".
#include <cstdint>
#include <vector>

#include "engine/anim/seeded_random.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace dovo {

enum class ParticleShape { Point, Sphere, Box };

/// One live particle, plain data for the renderer.
struct Particle {
    Vec3 position{0, 0, 0};  // world space
    Vec3 velocity{0, 0, 0};  // units per second
    float size = 0;          // quad edge length in world units
    Color color;
    float age = 0;       // seconds since emitted
    float lifetime = 0;  // seconds it lives in all
};

class ParticleSystem final : public Behaviour {
    DOVO_COMPONENT(ParticleSystem)

    bool playOnAwake = true;
    float emissionRate = 10;  // particles per second while playing
    float lifetime = 1;       // seconds
    float startSpeed = 1;     // units per second
    float startSize = 0.1f;   // world units
    Color startColor = Color::White();
    ParticleShape shape = ParticleShape::Point;
    float radius = 0.5f;     // Sphere
    Vec3 boxSize{1, 1, 1};   // Box
    int maxParticles = 500;  // live particles at most; at most kMaxParticles
    int seed = 0;            // 0: from the object's path

    static constexpr int kMaxParticles = 10000;

    /// Starts emitting (no effect while playing).
    void Play();
    /// Stops emitting; the live particles age and die out.
    void Stop();
    /// Removes every live particle at once.
    void Clear();
    /// Emits `count` particles now, playing or not (up to the cap).
    void Emit(int count);
    /// Emitting (between Play and Stop); live particles may remain after Stop.
    bool isPlaying() const { return playing_; }
    /// Live particles, oldest first; valid until the next update of this system.
    const std::vector<Particle>& particles() const { return particles_; }
    /// Number of live particles.
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Particles emitted since the system woke.
    std::uint64_t emittedCount() const { return emitted_; }

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void Sanitize();
    void EmitOne();
    bool playing_ = false;
    double carry_ = 0;  // fractional particles owed to the emission rate
    std::uint64_t emitted_ = 0;
    SeededRandom random_;
    std::vector<Particle> particles_;
};

}  // namespace dovo
