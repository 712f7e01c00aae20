// Writes the capture notice's sound: a two-tone chime (a fifth upwards) with a
// soft bell timbre and a fade-out, as a RIFF WAVE file of 16-bit stereo PCM at
// 22,050 Hz with exactly 13,921 frames (55,684 bytes of sample data).
//
// Usage: make-notice-wave OUTPUT.wav
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 22050;
constexpr int kChannels = 2;
constexpr int kBitsPerSample = 16;
constexpr int kFrames = 13921;
constexpr int kBlockAlign = kChannels * kBitsPerSample / 8;
constexpr std::uint32_t kDataBytes = kFrames * kBlockAlign;
static_assert(kDataBytes == 55684);

struct Tone {
    double start;      ///< seconds
    double frequency;  ///< Hz
    double decay;      ///< time constant of the exponential decay, seconds
    double left;       ///< gain on the left channel
    double right;      ///< gain on the right channel
};

// G5 then D6; the second tone a little to the right so the two stand apart.
constexpr std::array<Tone, 2> kTones{{
    {0.000, 783.99, 0.110, 1.00, 0.80},
    {0.150, 1174.66, 0.170, 0.80, 1.00},
}};

constexpr double kAttack = 0.004;   ///< seconds of linear rise, so no click
constexpr double kFadeOut = 0.120;  ///< seconds of cosine fade at the end
constexpr double kPeak = 0.55;      ///< loudest sample as a part of full scale

double Bell(double t, double frequency) {
    const double w = 2.0 * std::numbers::pi * frequency * t;
    return std::sin(w) + 0.30 * std::sin(2.0 * w) * std::exp(-t / 0.05) + 0.12 * std::sin(3.0 * w);
}

double Envelope(double t, double decay) {
    if (t < 0.0) return 0.0;
    const double rise = t < kAttack ? t / kAttack : 1.0;
    return rise * std::exp(-t / decay);
}

void PutLe(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutTag(std::vector<unsigned char>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

std::vector<unsigned char> MakeWave() {
    const double duration = static_cast<double>(kFrames) / kSampleRate;
    std::vector<double> left(kFrames), right(kFrames);
    double loudest = 0.0;
    for (int i = 0; i < kFrames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        for (const Tone& tone : kTones) {
            const double local = t - tone.start;
            const double value = Envelope(local, tone.decay) * Bell(local, tone.frequency);
            left[i] += tone.left * value;
            right[i] += tone.right * value;
        }
        const double remaining = duration - t;
        if (remaining < kFadeOut) {
            const double fade = 0.5 - 0.5 * std::cos(std::numbers::pi * remaining / kFadeOut);
            left[i] *= fade;
            right[i] *= fade;
        }
        loudest = std::max({loudest, std::fabs(left[i]), std::fabs(right[i])});
    }

    std::vector<unsigned char> out;
    out.reserve(44 + kDataBytes);
    PutTag(out, "RIFF");
    PutLe(out, 36 + kDataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, kChannels, 2);
    PutLe(out, kSampleRate, 4);
    PutLe(out, kSampleRate * kBlockAlign, 4);
    PutLe(out, kBlockAlign, 2);
    PutLe(out, kBitsPerSample, 2);
    PutTag(out, "data");
    PutLe(out, kDataBytes, 4);
    const double scale = kPeak * 32767.0 / loudest;
    for (int i = 0; i < kFrames; ++i) {
        for (double value : {left[i], right[i]}) {
            const auto sample = static_cast<std::int16_t>(std::lround(value * scale));
            PutLe(out, static_cast<std::uint16_t>(sample), 2);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-notice-wave OUTPUT.wav\n");
        return 2;
    }
    const std::vector<unsigned char> wave = MakeWave();
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "make-notice-wave: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
