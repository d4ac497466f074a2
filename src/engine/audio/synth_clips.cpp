/*
 * Computes five sounds as mono sample buffers from sines and seeded noise. SynthesizeClip picks a
 * generator by name; the generator starts from a silent buffer sized by the clip table, adds its
 * tones, scales the result to a chosen peak and, for the one-shots, fades both ends. The reported
 * length and the buffer size come from the same table, and no generator keeps state between calls.
 */
#include "engine/audio/synth_clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace dovo {
namespace {

struct ClipInfo {
    std::string_view name;
    double seconds;
};
// A new clip also needs an entry in kNames and a branch in SynthesizeClip; without the branch it
// would come out empty.
constexpr std::array<ClipInfo, 5> kClips = {{{"engine", 1.0},
                                             {"trash", 0.9},
                                             {"levelComplete", 1.2},
                                             {"levelFail", 1.5},
                                             {"click", 0.045}}};
constexpr std::array<std::string_view, 5> kNames = {kClips[0].name, kClips[1].name, kClips[2].name,
                                                    kClips[3].name, kClips[4].name};
constexpr double kTau = 6.283185307179586;

// Deterministic white noise in [-1, 1].
class Noise {
public:
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits, 0 to 16777215, fit a float exactly; dividing by 2^23 and subtracting 1
        // gives -1 up to just below 1.
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    // The seed is fixed and each generator makes its own Noise, so a clip comes out the same on
    // every call.
    std::uint32_t state_ = 0x2545F491u;
};

double Seconds(std::string_view name) {
    for (const ClipInfo& c : kClips)
        if (c.name == name) return c.seconds;
    return 0;
}

// The clip's whole length of silence, to be filled.
std::vector<float> Silence(std::string_view name, int rate) {
    return std::vector<float>(static_cast<std::size_t>(std::lround(Seconds(name) * rate)), 0.0f);
}

// Short fades at both ends so a clip never starts or stops with a click.
void FadeEdges(std::vector<float>& s, int rate) {
    // At most 2.5 ms, or 120 samples at 48000 Hz; half the clip is the cap, so the two fades
    // cannot overlap.
    const std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(rate / 400));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

void Normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    // Silence has no peak to scale by, and dividing by 0 here would fill the buffer with NaN.
    if (m <= 0) return;
    for (float& v : s) v *= peak / m;
}

// One second at 50 Hz: every partial and the firing pulse complete whole cycles, so the
// last sample runs straight into the first when the clip loops.
std::vector<float> Engine(int rate) {
    auto s = Silence("engine", rate);
    constexpr double f0 = 50;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0;
        // Harmonics from 50 to 350 Hz, weaker as they rise; the h * 0.7 offset keeps them from all
        // starting at zero together.
        for (int h = 1; h <= 7; ++h) v += std::sin(kTau * f0 * h * t + h * 0.7) / (h * 1.3);
        v += 0.6 * std::sin(kTau * f0 * 0.5 * t);                     // sub rumble
        const double firing = 0.75 + 0.25 * std::sin(kTau * 12 * t);  // cylinder beat
        s[i] = static_cast<float>(v * firing);
    }
    // No FadeEdges follows: a dip at both ends would be heard on every turn of the loop.
    Normalize(s, 0.6f);
    return s;
}

std::vector<float> Trash(int rate) {
    auto s = Silence("trash", rate);
    Noise noise;
    float low = 0;
    const double thuds[] = {0.0, 0.11, 0.26, 0.45};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0;
        for (double at : thuds) {
            if (t < at) continue;
            const double dt = t - at;
            // The phase (75 - 30 dt) dt means a frequency of 75 - 60 dt, so a thud starts at 75 Hz
            // and has dropped to 69 Hz after 0.1 s.
            v += std::sin(kTau * (75 - 30 * dt) * dt) * std::exp(-dt * 28);
        }
        // Rattle: low-passed noise that dies away.
        low += 0.25f * (noise.Next() - low);
        v += 0.8 * low * std::exp(-t * 5) * (0.6 + 0.4 * std::sin(kTau * 17 * t));
        s[i] = static_cast<float>(v);
    }
    Normalize(s, 0.8f);
    FadeEdges(s, rate);
    return s;
}

// Plucked tones: a bright attack that decays, with a little second harmonic.
void AddNote(std::vector<float>& s, int rate, double start, double length, double freq,
             double vibrato) {
    const auto first = static_cast<std::size_t>(start * rate);
    const auto count = static_cast<std::size_t>(length * rate);
    double phase = 0;
    for (std::size_t k = 0; k < count && first + k < s.size(); ++k) {
        const double t = static_cast<double>(k) / rate;
        const double f = freq * (1 + vibrato * std::sin(kTau * 6 * t));
        // Phase is summed step by step because vibrato moves f; with sin(kTau * f * t) the wobble
        // would grow the longer the note ran.
        phase += kTau * f / rate;
        const double attack = std::min(t / 0.01, 1.0);
        const double release = std::min((length - t) / 0.05, 1.0);
        const double env = attack * release * std::exp(-t * 2.5);
        s[first + k] += static_cast<float>(env * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
    }
}

std::vector<float> LevelComplete(int rate) {
    auto s = Silence("levelComplete", rate);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};  // C E G C
    // Notes start 0.13 s apart and the first three last 0.2 s, so neighbours overlap. The last
    // runs from 0.39 s to 1.19 s, inside the 1.2 s clip.
    for (int i = 0; i < 4; ++i) AddNote(s, rate, i * 0.13, i == 3 ? 0.8 : 0.2, notes[i], 0);
    AddNote(s, rate, 0.39, 0.8, 659.25, 0);  // the final chord
    AddNote(s, rate, 0.39, 0.8, 783.99, 0);
    Normalize(s, 0.75f);
    FadeEdges(s, rate);
    return s;
}

std::vector<float> LevelFail(int rate) {
    auto s = Silence("levelFail", rate);
    const double notes[] = {392.0, 369.99, 349.23, 329.63};  // G F# F E
    // The last note runs from 0.75 s to the clip's end at 1.5 s and is the one that wavers, by 1.2
    // percent either way.
    for (int i = 0; i < 4; ++i)
        AddNote(s, rate, i * 0.25, i == 3 ? 0.75 : 0.3, notes[i], i == 3 ? 0.012 : 0);
    Normalize(s, 0.75f);
    FadeEdges(s, rate);
    return s;
}

std::vector<float> Click(int rate) {
    auto s = Silence("click", rate);
    Noise noise;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        s[i] = static_cast<float>((std::sin(kTau * 1800 * t) + 0.3 * noise.Next()) *
                                  std::exp(-t * 120));
    }
    Normalize(s, 0.6f);
    FadeEdges(s, rate);
    return s;
}

}  // namespace

std::span<const std::string_view> SynthClipNames() { return kNames; }

double SynthClipSeconds(std::string_view name) { return Seconds(name); }

std::vector<float> SynthesizeClip(std::string_view name, int sampleRate) {
    // Mixer::Play reports an empty clip as no such clip, so a rate outside this range leaves a
    // mixer without sounds.
    if (sampleRate < 8000 || sampleRate > 192000) return {};
    if (name == "engine") return Engine(sampleRate);
    if (name == "trash") return Trash(sampleRate);
    if (name == "levelComplete") return LevelComplete(sampleRate);
    if (name == "levelFail") return LevelFail(sampleRate);
    if (name == "click") return Click(sampleRate);
    return {};
}

}  // namespace dovo
