// Writes the program's short sounds into data/share/*.wav (16-bit mono,
// 22 050 Hz). Run once after changing a sound:
//   g++ -std=c++20 -O2 make_sounds.cpp -o /tmp/make_sounds && /tmp/make_sounds ../share
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double freq;      // start frequency, Hz
    double freqEnd;   // end frequency (a sweep when different)
    double start;     // seconds
    double length;    // seconds
    double volume;    // 0..1
    double decay;     // larger = shorter ring
    int harmonics;    // 1 = pure tone
};

std::vector<double> render(const std::vector<Note>& notes, double total)
{
    std::vector<double> out(size_t(total * kRate), 0.0);
    for (const Note& n : notes) {
        const size_t first = size_t(n.start * kRate);
        const size_t count = size_t(n.length * kRate);
        double phase = 0;
        for (size_t i = 0; i < count && first + i < out.size(); ++i) {
            const double t = double(i) / kRate;
            const double f = n.freq + (n.freqEnd - n.freq) * (t / n.length);
            phase += 2 * kPi * f / kRate;
            double v = 0;
            for (int h = 1; h <= n.harmonics; ++h)
                v += std::sin(phase * h) / (h * h);
            const double attack = std::min(1.0, t / 0.006);
            const double release = std::min(1.0, (n.length - t) / 0.02);
            out[first + i] += v * n.volume * attack * release * std::exp(-n.decay * t);
        }
    }
    return out;
}

void put16(FILE* f, uint16_t v) { std::fputc(v & 0xff, f), std::fputc(v >> 8, f); }
void put32(FILE* f, uint32_t v) { put16(f, v & 0xffff), put16(f, v >> 16); }

bool writeWav(const std::string& path, const std::vector<double>& samples)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const uint32_t bytes = uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);          // PCM
    put16(f, 1);          // mono
    put32(f, kRate);
    put32(f, kRate * 2);  // bytes per second
    put16(f, 2);          // block align
    put16(f, 16);         // bits
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
    for (double s : samples) {
        const double c = std::max(-1.0, std::min(1.0, s));
        put16(f, uint16_t(int16_t(std::lround(c * 30000))));
    }
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? std::string(argv[1]) + "/" : std::string("./");
    struct Sound {
        const char* name;
        std::vector<Note> notes;
        double total;
    };
    const std::vector<Sound> sounds = {
        // A rising chime: C, E, G, then the octave.
        {"start", {{523.25, 523.25, 0.00, 0.45, 0.35, 5, 3}, {659.25, 659.25, 0.12, 0.45, 0.32, 5, 3},
                   {783.99, 783.99, 0.24, 0.50, 0.30, 5, 3}, {1046.5, 1046.5, 0.36, 0.55, 0.25, 4, 2}}, 0.95},
        // The same chime falling.
        {"stop", {{783.99, 783.99, 0.00, 0.40, 0.32, 6, 3}, {659.25, 659.25, 0.13, 0.40, 0.32, 6, 3},
                  {523.25, 523.25, 0.26, 0.55, 0.34, 5, 3}}, 0.85},
        // A two-tone bell, twice.
        {"reminder", {{880.0, 880.0, 0.00, 0.30, 0.35, 7, 4}, {659.25, 659.25, 0.20, 0.35, 0.35, 7, 4},
                      {880.0, 880.0, 0.55, 0.30, 0.35, 7, 4}, {659.25, 659.25, 0.75, 0.45, 0.35, 6, 4}}, 1.25},
        // Two low, soft notes.
        {"error", {{246.94, 246.94, 0.00, 0.20, 0.45, 8, 5}, {196.0, 196.0, 0.16, 0.32, 0.45, 7, 5}}, 0.5},
        // A short tick.
        {"checked", {{1318.5, 1318.5, 0.00, 0.09, 0.35, 30, 2}}, 0.1},
        // A quick rising sweep.
        {"baropen", {{420.0, 940.0, 0.00, 0.16, 0.30, 10, 2}}, 0.18},
    };
    for (const Sound& s : sounds) {
        const std::string path = dir + s.name + ".wav";
        if (!writeWav(path, render(s.notes, s.total))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
