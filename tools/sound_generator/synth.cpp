// Synthesises the interface sounds as 44.1 kHz 16-bit WAV files:
//   00.wav  background tune (stereo, ~17 s, loops: it ends on the chord that leads back to its start)
//   01.wav  start-up chime        02.wav  page / menu click
//   03.wav  logo blip             04.wav  two-state button click
// Usage: synth <output dir>. Deterministic: the same bytes on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Sample rate used both for turning seconds into sample counts and in the WAV header, so changing
// it alters timing and file format together.
constexpr int rate = 44100;
constexpr double pi = 3.14159265358979323846;

// Two channel buffers of equal length, zeroed on construction; size() reports the left one, and
// every loop in this file relies on both having that length.
struct Stereo {
    std::vector<double> l, r;
    explicit Stereo(size_t n) : l(n, 0.0), r(n, 0.0) {}
    size_t size() const { return l.size(); }
};

// xorshift: a fixed seed, so every run writes the same files
struct Noise {
    // The seed is nonzero, and xorshift never turns a nonzero state into zero, so the sequence
    // never sticks at zero.
    uint32_t s = 0x2545F491u;
    double next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Maps the 32-bit state onto [-1, 1): 0 gives -1, 2^31 gives 0.
        return s / 4294967296.0 * 2.0 - 1.0;
    }
};

// Equal-tempered pitch with note 69 at 440 Hz: note 81 gives 880 Hz, note 57 gives 220 Hz.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Attack, then exponential decay with time constant tau; a short release so every note ends at zero.
double envelope(double t, double attack, double tau, double length)
{
    // Zero outside [0, length), so callers can evaluate the envelope past a note's end without
    // special cases.
    if (t < 0 || t >= length)
        return 0.0;
    // A quarter-sine rise from 0 to 1 over the attack, then exponential decay starting at 1, so
    // the curve is continuous at t = attack.
    double a = t < attack ? std::sin(0.5 * pi * t / attack) : std::exp(-(t - attack) / tau);
    // Release is 30 ms, or 30% of the note if that is shorter: a 0.06 s hat gets 0.018 s. Over
    // that span a raised cosine scales the level from 1 down to 0.
    const double release = std::min(0.03, length * 0.3);
    if (t > length - release)
        a *= 0.5 * (1 + std::cos(pi * (t - (length - release)) / release));
    return a;
}

// A soft FM bell/pluck: the brightness fades faster than the note.
void bell(Stereo &out, double start, double note, double length, double gain, double pan,
          double ratio = 2.0, double index = 1.6, double tau = 0.35)
{
    const double f = midiHz(note);
    const size_t s0 = size_t(start * rate), n = size_t(length * rate);
    // Equal-power pan: pan -1 puts everything on the left, pan 0 gives both sides 0.707 × gain,
    // pan 1 puts everything on the right.
    const double gl = gain * std::cos(0.25 * pi * (1 + pan)), gr = gain * std::sin(0.25 * pi * (1 + pan));
    // Samples past the end of the buffer are dropped, so a note that runs over is cut off rather
    // than written out of range.
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double env = envelope(t, 0.006, tau, length);
        // The modulation index decays with 0.4 × tau, faster than the amplitude, so the note loses
        // brightness before it loses level.
        const double mod = index * std::exp(-t / (tau * 0.4)) * std::sin(2 * pi * f * ratio * t);
        const double v = env * (std::sin(2 * pi * f * t + mod) + 0.12 * std::sin(4 * pi * f * t));
        out.l[s0 + i] += gl * v;
        out.r[s0 + i] += gr * v;
    }
}

// A warm pad: detuned sines with a few soft harmonics, slow in and out.
void pad(Stereo &out, double start, const std::vector<double> &notes, double length, double gain)
{
    const size_t s0 = size_t(start * rate), n = size_t(length * rate);
    // 0.45 s raised-cosine fades at both ends; when a pad is shorter than 0.9 s, the fade-in
    // branch is checked first and wins.
    const double fade = 0.45;
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        const double t = double(i) / rate;
        double env = 1.0;
        if (t < fade)
            env = 0.5 * (1 - std::cos(pi * t / fade));
        else if (t > length - fade)
            env = 0.5 * (1 + std::cos(pi * (t - (length - fade)) / fade));
        double l = 0, r = 0;
        for (size_t k = 0; k < notes.size(); ++k) {
            const double f = midiHz(notes[k]);
            // Alternate notes detune by ±0.18%. The left voice uses f × detune and the right f ÷
            // detune, so each note is flat on one side and sharp on the other, which widens the
            // stereo image.
            const double detune = 1.0 + 0.0018 * (k % 2 ? 1 : -1);
            // Each note has its own slow vibrato rate, 0.23 Hz plus 0.07 Hz per index, so the
            // voices drift out of step.
            const double vib = 0.002 * std::sin(2 * pi * (0.23 + 0.07 * k) * t);
            // Each voice is a fundamental with vibrato, plus second and third harmonics at 0.22
            // and 0.06 without vibrato.
            auto voice = [&](double ff, double phase) {
                return std::sin(2 * pi * ff * t * (1 + vib) + phase) + 0.22 * std::sin(4 * pi * ff * t + phase) +
                       0.06 * std::sin(6 * pi * ff * t + phase);
            };
            l += voice(f * detune, 0.3 * k);
            r += voice(f / detune, 1.1 * k);
        }
        // Dividing by the number of notes keeps the level the same whatever the chord size.
        out.l[s0 + i] += gain * env * l / notes.size();
        out.r[s0 + i] += gain * env * r / notes.size();
    }
}

void bass(Stereo &out, double start, double note, double length, double gain)
{
    const double f = midiHz(note);
    const size_t s0 = size_t(start * rate), n = size_t(length * rate);
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double env = envelope(t, 0.012, 0.5, length);
        // The second harmonic has its own 0.15 s decay, so the brightness is only at the onset.
        const double v = env * (std::sin(2 * pi * f * t) + 0.25 * std::sin(4 * pi * f * t) * std::exp(-t / 0.15));
        out.l[s0 + i] += gain * v;
        out.r[s0 + i] += gain * v;
    }
}

// A soft kick: a sine falling in pitch.
void kick(Stereo &out, double start, double gain)
{
    const size_t s0 = size_t(start * rate), n = size_t(0.25 * rate);
    // Phase is summed sample by sample because the frequency changes; this keeps the sweep smooth.
    double phase = 0;
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        const double t = double(i) / rate;
        // Pitch falls from 118 Hz towards 48 Hz with a 30 ms time constant.
        const double f = 48 + 70 * std::exp(-t / 0.03);
        phase += 2 * pi * f / rate;
        const double v = envelope(t, 0.003, 0.07, 0.25) * std::sin(phase);
        out.l[s0 + i] += gain * v;
        out.r[s0 + i] += gain * v;
    }
}

// A hushed hat: noise through a one-pole high-pass, very short.
void hat(Stereo &out, double start, double gain, double pan, Noise &noise)
{
    const size_t s0 = size_t(start * rate), n = size_t(0.06 * rate);
    double prev = 0, hp = 0;
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double x = noise.next();
        // One-pole high-pass y = 0.6 (y + x − x_prev), which thins out the low part of the noise.
        hp = 0.6 * (hp + x - prev);
        prev = x;
        const double v = envelope(t, 0.001, 0.012, 0.06) * hp;
        // Linear pan: at pan 0.4 the left side gets 0.42 and the right 0.98 of gain × v.
        out.l[s0 + i] += gain * v * (1 - pan) * 0.7;
        out.r[s0 + i] += gain * v * (1 + pan) * 0.7;
    }
}

// Small stereo room: a few damped combs and all-passes per side.
void reverb(Stereo &io, double wet)
{
    // Per channel: four parallel feedback comb delays, then two all-pass stages in series; the
    // delays are in samples (1116 ≈ 25 ms).
    auto side = [&](const std::vector<double> &in, int spread) {
        std::vector<double> out(in.size(), 0.0);
        const int combs[] = {1116, 1188, 1277, 1356};
        for (int d0 : combs) {
            // The right channel's delays are 23 samples longer, so the two sides decorrelate.
            const int d = d0 + spread;
            std::vector<double> buf(d, 0.0);
            double lp = 0;
            for (size_t i = 0; i < in.size(); ++i) {
                // buf is a circular delay line; buf[i % d] holds what was written d samples ago.
                const double y = buf[i % d];
                // A low-pass in the feedback path makes high frequencies die away faster than low
                // ones.
                lp = 0.7 * y + 0.3 * lp;
                // Feedback gain 0.78 is below 1, so the tail decays instead of growing.
                buf[i % d] = in[i] + 0.78 * lp;
                out[i] += y / 4;
            }
        }
        for (int d0 : {556, 441}) {
            const int d = d0 + spread;
            std::vector<double> buf(d, 0.0);
            for (size_t i = 0; i < out.size(); ++i) {
                const double b = buf[i % d];
                // All-pass step: the output is delayed minus input, and input + 0.5 × delayed is
                // stored; it runs in place over the comb sum.
                const double y = -out[i] + b;
                buf[i % d] = out[i] + 0.5 * b;
                out[i] = y;
            }
        }
        return out;
    };
    // Both wet signals are computed from the unaltered input first, then added on top of the dry
    // signal.
    const std::vector<double> l = side(io.l, 0), r = side(io.r, 23);
    for (size_t i = 0; i < io.size(); ++i) {
        io.l[i] += wet * l[i];
        io.r[i] += wet * r[i];
    }
}

void normalise(Stereo &s, double peakDb)
{
    // Starting at 1e-9 avoids dividing by zero; a silent buffer stays silent.
    double peak = 1e-9;
    for (size_t i = 0; i < s.size(); ++i)
        peak = std::max({peak, std::abs(s.l[i]), std::abs(s.r[i])});
    // Gain to bring the peak to peakDb: −4 dB is a target of about 0.631, so a peak of 2.0 gives g
    // ≈ 0.316.
    const double g = std::pow(10.0, peakDb / 20.0) / peak;
    for (size_t i = 0; i < s.size(); ++i) {
        s.l[i] *= g;
        s.r[i] *= g;
    }
}

// Short raised-cosine fades at both ends, so nothing clicks when a file starts or stops.
void fadeEnds(Stereo &s, double inSec, double outSec)
{
    // Fade lengths are in samples, e.g. 0.004 s gives 176; a length of 0 skips that fade.
    const size_t a = size_t(inSec * rate), b = size_t(outSec * rate);
    for (size_t i = 0; i < a && i < s.size(); ++i) {
        const double g = 0.5 * (1 - std::cos(pi * i / a));
        s.l[i] *= g;
        s.r[i] *= g;
    }
    // Mirrored fade-out: the last sample is scaled to 0.
    for (size_t i = 0; i < b && i < s.size(); ++i) {
        const double g = 0.5 * (1 - std::cos(pi * i / b));
        s.l[s.size() - 1 - i] *= g;
        s.r[s.size() - 1 - i] *= g;
    }
}

bool writeWav(const std::string &path, const Stereo &s, bool stereo)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const uint16_t channels = stereo ? 2 : 1, bits = 16;
    const uint32_t frames = uint32_t(s.size()), dataBytes = frames * channels * 2;
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size excludes the first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data header make 36, plus the samples.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    // PCM format, with a 16-byte fmt chunk.
    u16(1);
    u16(channels);
    u32(rate);
    // Byte rate, then block align: two bytes per sample per channel.
    u32(rate * channels * 2);
    u16(channels * 2);
    u16(bits);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    // The dither has its own fixed-seed generator, so the files are the same on every run.
    Noise dither;
    auto sample = [&](double v) {
        // triangular dither before rounding to 16 bits
        const double d = (dither.next() + dither.next()) * 0.5;
        const long q = std::lround(v * 32767.0 + d);
        // Clamped symmetrically, so −32768 is never written.
        const int16_t x = int16_t(std::clamp(q, -32767L, 32767L));
        std::fwrite(&x, 2, 1, f);
    };
    for (size_t i = 0; i < s.size(); ++i) {
        if (stereo) {
            sample(s.l[i]);
            sample(s.r[i]);
        } else {
            // Mono files get the average of both channels.
            sample(0.5 * (s.l[i] + s.r[i]));
        }
    }
    return std::fclose(f) == 0;
}

// ---------------------------------------------------------------------------

Stereo tune()
{
    // At 110 bpm a beat is about 0.545 s, a bar about 2.18 s, and the 8-bar loop about 17.45 s.
    const double bpm = 110, beat = 60.0 / bpm, bar = 4 * beat;
    const int bars = 8;
    const double loop = bars * bar;
    // rendered twice: the second pass carries the first pass's reverb tail
    // into its opening, so the cut-out loop continues into itself
    Stereo two(size_t(2 * loop * rate) + rate);
    // One generator is shared by every hat, so each hat gets different noise.
    Noise noise;
    struct Chord {
        double root;
        std::vector<double> pad;
        std::vector<double> arp;
    };
    // Am9, Fmaj7, Cadd9, G6 | Am9, Fmaj7, Dm9, Esus4 -> leads back to Am
    const std::vector<Chord> chords = {
        {45, {57, 60, 64, 67, 71}, {69, 72, 76, 79, 83, 79, 76, 72}},
        {41, {57, 60, 64, 65, 69}, {65, 69, 72, 76, 77, 76, 72, 69}},
        {48, {55, 60, 62, 64, 67}, {67, 72, 74, 76, 79, 76, 74, 72}},
        {43, {55, 59, 62, 64, 67}, {67, 71, 74, 76, 79, 76, 74, 71}},
        {45, {57, 60, 64, 67, 71}, {69, 72, 76, 79, 83, 79, 76, 72}},
        {41, {57, 60, 64, 65, 69}, {65, 69, 72, 76, 77, 76, 72, 69}},
        {38, {53, 57, 60, 62, 64}, {62, 65, 69, 72, 74, 72, 69, 65}},
        {40, {52, 57, 59, 62, 64}, {64, 69, 71, 74, 76, 74, 71, 69}},
    };
    // a sparse bell line over the second half
    const std::vector<std::pair<double, double>> melody = {
        {16.0, 76}, {17.5, 79}, {18.5, 76}, {20.0, 77}, {21.5, 76}, {22.5, 72},
        {24.0, 74}, {25.5, 72}, {26.5, 69}, {28.0, 71}, {29.0, 72}, {30.0, 71},
    };
    // Both passes lay down the same chords, bass, drums and melody, offset by one loop.
    for (int pass = 0; pass < 2; ++pass) {
        const double t0 = pass * loop;
        for (int b = 0; b < bars; ++b) {
            const Chord &c = chords[b];
            const double tb = t0 + b * bar;
            // The pad runs 0.35 s past the bar, so it overlaps the next chord's fade-in. The extra
            // second in the buffer gives the second pass's last tails room.
            pad(two, tb, c.pad, bar + 0.35, 0.20);
            // Bass on beat 1 for 2.4 beats and on beat 3.5 for 1.3 beats.
            bass(two, tb, c.root, 2.4 * beat, 0.30);
            bass(two, tb + 2.5 * beat, c.root, 1.3 * beat, 0.22);
            // Eight eighth-note arpeggio bells per bar, panned ±0.35 alternately. Accent is 1.0 on
            // eighths 0 and 4, 0.8 on 2 and 6, and 0.62 on the odd ones.
            for (int k = 0; k < 8; ++k) {
                const double accent = k % 4 == 0 ? 1.0 : (k % 2 == 0 ? 0.8 : 0.62);
                bell(two, tb + k * beat / 2, c.arp[k], 0.9, 0.085 * accent, k % 2 ? 0.35 : -0.35, 2.0, 1.3, 0.22);
            }
            // Kicks on beats 1 and 3; hats fall on the off-beats.
            kick(two, tb, 0.30);
            kick(two, tb + 2 * beat, 0.24);
            for (int k = 0; k < 4; ++k)
                hat(two, tb + (k + 0.5) * beat, 0.05, k % 2 ? 0.4 : -0.4, noise);
        }
        // Melody times are in beats from the pass start: beats 16 to 30 are bars 4 to 7. The bells
        // sound an octave above the listed notes.
        for (const auto &[at, note] : melody)
            bell(two, t0 + at * beat, note + 12, 1.6, 0.11, 0.1, 3.5, 1.1, 0.5);
    }
    // Reverb runs over both passes, so the first pass's tail is already in the second pass's
    // opening.
    reverb(two, 0.28);
    Stereo out(size_t(loop * rate));
    // Only the second pass is kept. It starts at loop × rate and fits because the buffer is two
    // loops plus one second.
    const size_t from = size_t(loop * rate);
    for (size_t i = 0; i < out.size(); ++i) {
        out.l[i] = two.l[from + i];
        out.r[i] = two.r[from + i];
    }
    normalise(out, -4.0);
    // Fades of 4 ms only remove a click at the seam; they are too short to change the loop.
    fadeEnds(out, 0.004, 0.004);
    return out;
}

Stereo chime()
{
    Stereo s(size_t(1.3 * rate));
    // a rising A major add9 spread, each tone a soft bell
    const double notes[] = {69, 76, 81, 83, 88};
    // Bells enter 70 ms apart, each shortened so all end at 1.3 s. Pan moves from −0.4 to 0.4 and
    // the modulation index rises with each tone.
    for (int i = 0; i < 5; ++i)
        bell(s, 0.07 * i, notes[i], 1.3 - 0.07 * i, 0.22, -0.4 + 0.2 * i, 2.0, 1.4 + 0.1 * i, 0.32);
    pad(s, 0.0, {57, 64, 69, 73}, 1.25, 0.16);
    reverb(s, 0.25);
    normalise(s, -5.0);
    fadeEnds(s, 0.002, 0.06);
    return s;
}

Stereo click()
{
    Stereo s(size_t(0.13 * rate));
    Noise noise;
    double phase = 0, lp = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        // The tone sweeps from 1600 Hz down to 900 Hz, with a 30 ms low-passed noise burst on top.
        const double f = 900 + 700 * std::exp(-t / 0.012);
        phase += 2 * pi * f / rate;
        // One-pole low-pass on the noise, softening the burst.
        lp = 0.85 * lp + 0.15 * noise.next();
        const double v = envelope(t, 0.0015, 0.022, 0.13) * std::sin(phase) +
                         0.35 * envelope(t, 0.0005, 0.004, 0.03) * lp;
        s.l[i] = s.r[i] = v;
    }
    normalise(s, -8.0);
    fadeEnds(s, 0.0005, 0.01);
    return s;
}

Stereo blip()
{
    Stereo s(size_t(0.32 * rate));
    // Ratio 1.0 modulates at the note's own frequency. The second bell enters 65 ms later, five
    // semitones higher.
    bell(s, 0.0, 88, 0.2, 0.5, 0, 1.0, 0.6, 0.06);
    bell(s, 0.065, 93, 0.25, 0.5, 0, 1.0, 0.6, 0.08);
    reverb(s, 0.15);
    normalise(s, -7.0);
    fadeEnds(s, 0.001, 0.03);
    return s;
}

Stereo toggle()
{
    Stereo s(size_t(0.09 * rate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const double tick = envelope(t, 0.0008, 0.006, 0.04) * std::sin(2 * pi * 2300 * t);
        // The body's pitch falls from 260 Hz to 170 Hz under a short 2300 Hz tick.
        const double body = envelope(t, 0.002, 0.018, 0.09) * std::sin(2 * pi * (170 + 90 * std::exp(-t / 0.01)) * t);
        s.l[i] = s.r[i] = 0.55 * tick + body;
    }
    normalise(s, -8.0);
    fadeEnds(s, 0.0005, 0.008);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output dir>\n", argv[0]);
        // Wrong argument count exits with 2; a failed write exits with 1.
        return 2;
    }
    const std::string dir = argv[1];
    // && stops at the first failed write, so later sounds are neither rendered nor written. The
    // directory must already exist.
    const bool ok = writeWav(dir + "/00.wav", tune(), true) && writeWav(dir + "/01.wav", chime(), true) &&
                    writeWav(dir + "/02.wav", click(), false) && writeWav(dir + "/03.wav", blip(), false) &&
                    writeWav(dir + "/04.wav", toggle(), false);
    if (!ok) {
        std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
