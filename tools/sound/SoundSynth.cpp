/*
 * Renders the effects and music as buffers of samples and writes them out as WAV files. Small
 * generators (tones, bells, noise) each return a fresh buffer, Mix layers them, and the recipes in
 * Effects and the music functions combine them. MakeAll runs every recipe, scales the result to a
 * fixed peak and encodes it, and WriteAll puts the bytes on disk. Nothing is shared between
 * recipes: each noise source starts from a seed written in the code, so the order they run in does
 * not change the sound.
 */
#include "tools/sound/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

namespace soundsynth {
namespace {

// Samples a second. Every generator counts time with it and Wav writes it in the header, so the
// two always agree.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buf = std::vector<double>;

// Rounds to the nearest sample: 0.5 s gives 11025.
int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
// Note number to hertz: 69 is 440 Hz and 12 more doubles it, so 81 is 880 Hz. Fractions are
// allowed and fall between the keys.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A fixed sequence of noise: the same file at every run.
struct Noise {
  uint32_t state;
  // A zero state would stay zero through every shift and xor, so seed 0 becomes 1.
  explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The divisor is half the largest 32-bit value, so the quotient runs from just above 0 to 2
    // and the result from about -1 to 1.
    return static_cast<double>(state) / 2147483647.5 - 1.0;
  }
};

enum class Wave { Sine, Triangle, Square, Saw };

// One sample of a wave; `phase` counts whole cycles, not radians, and only its fraction matters,
// so it may grow without limit.
double Osc(Wave w, double phase) {
  const double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(2 * kPi * p);
    // Starts at its peak: p = 0 gives 1, p = 0.5 gives -1. The attack of the envelope hides that
    // jump at the start of a tone.
    case Wave::Triangle: return 4 * std::abs(p - 0.5) - 1;
    // Softened edges: a bare square is harsh at these rates.
    case Wave::Square: return std::tanh(4 * std::sin(2 * kPi * p)) * 0.8;
    case Wave::Saw: return 2 * p - 1;
  }
  return 0;
}

struct Env {
  double attack = 0.005;
  double decay = 0.2;    // time constant of the exponential fall
  double sustain = 0;    // level the fall settles to
  double release = 0.01; // linear fade at the very end
};

// The loudness at time t is the product of three parts: a linear rise, an exponential fall towards
// `sustain` that begins once the attack is over, and a linear fade at the end. With attack 0.003,
// decay 0.1 and sustain 0, the level at t = 0.103 is exp(-1), about 0.37. The small floors keep a
// zero decay or release from dividing by zero.
double EnvAt(const Env& e, double t, double length) {
  double a = e.attack > 0 ? std::min(1.0, t / e.attack) : 1.0;
  double level = e.sustain + (1 - e.sustain) * std::exp(-std::max(0.0, t - e.attack) / std::max(1e-4, e.decay));
  double r = 1.0;
  // Brings the last samples down to silence so the sound does not end in a click: for length 0.12
  // and release 0.02, t = 0.11 gives 0.5.
  if (t > length - e.release) r = std::max(0.0, (length - t) / std::max(1e-4, e.release));
  return a * level * r;
}

// A tone gliding from f0 to f1 (exponentially) over its length.
Buf Tone(double f0, double f1, double length, Wave w, Env e, double vibratoHz = 0, double vibratoDepth = 0) {
  Buf b(Samples(length));
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double k = length > 0 ? t / length : 0;
    // Equal times give equal musical intervals: from 100 to 400 Hz the middle is 200, not 250.
    // Both frequencies must be above zero.
    double f = f0 * std::pow(f1 / f0, k);
    if (vibratoHz > 0) f *= 1 + vibratoDepth * std::sin(2 * kPi * vibratoHz * t);
    // The phase is summed sample by sample because f changes; computing it as f * t would bend the
    // glide and the vibrato to wrong pitches.
    phase += f / kRate;
    b[i] = Osc(w, phase) * EnvAt(e, t, length);
  }
  return b;
}

// A bell: inharmonic partials, the high ones dying first.
Buf Bell(double f, double length, double brightness = 1) {
  Buf b(Samples(length));
  // Each row is a frequency ratio, a loudness and a share of the decay time. For a bell of 1 s the
  // lowest partial has a time constant of 0.35 s and the highest 0.07 s. `brightness` scales only
  // the two upper rows.
  const double partials[][3] = {{1, 1, 1}, {2.0, 0.5, 0.6}, {2.76, 0.35 * brightness, 0.35}, {5.4, 0.2 * brightness, 0.2}};
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (auto& p : partials) v += p[1] * std::sin(2 * kPi * f * p[0] * t) * std::exp(-t / (length * 0.35 * p[2]));
    // A 2 ms rise and a 10 ms fade keep both ends free of clicks. The partials can add up to more
    // than 1; Normalise brings the finished sound into range.
    const double attack = std::min(1.0, t / 0.002);
    const double tail = std::min(1.0, (length - t) / 0.01);
    b[i] = v * attack * std::max(0.0, tail) * 0.6;
  }
  return b;
}

// Filtered noise: `lowpass` and `highpass` are one-pole coefficients (0 = off).
Buf NoiseBurst(double length, uint32_t seed, Env e, double lowpass, double highpass = 0) {
  Buf b(Samples(length));
  Noise n(seed);
  double lp = 0, hpPrev = 0, hpOut = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double x = n.Next();
    // Moves the running value by a share of its distance to the new sample, so a small coefficient
    // gives a dull sound and one near 1 leaves the noise almost as it was.
    if (lowpass > 0) x = lp = lp + lowpass * (x - lp);
    if (highpass > 0) {
      // Passes changes and lets a steady level die away; a coefficient nearer 1 keeps more of the
      // low end.
      hpOut = highpass * (hpOut + x - hpPrev);
      // Must keep the input of this stage, so it is stored before x is replaced by the output.
      hpPrev = x;
      x = hpOut;
    }
    b[i] = x * EnvAt(e, t, length);
  }
  return b;
}

// Noise whose low-pass opens or closes over its length: a whoosh.
Buf Whoosh(double length, uint32_t seed, double from, double to, Env e) {
  Buf b(Samples(length));
  Noise n(seed);
  double lp = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The filter coefficient slides in a straight line: from 0.05 to 0.6 it is 0.325 halfway, and
    // the sound brightens. Swapped ends make it close instead.
    const double c = from + (to - from) * (t / length);
    lp += c * (n.Next() - lp);
    // The low-pass takes much of the noise's strength away; the factor 2.5 makes up for some of
    // it.
    b[i] = lp * EnvAt(e, t, length) * 2.5;
  }
  return b;
}

// Adds `what`, scaled by `gain`, from the time `at`, which must not be negative. Without `wrap`
// the target grows as needed, so a recipe may start from an empty buffer. With `wrap` the target
// must already have a length, since the position is taken modulo its size. The two buffers must be
// different ones, because the target can be resized while the other is read.
void Mix(Buf& into, const Buf& what, double at, double gain = 1, bool wrap = false) {
  const long start = Samples(at);
  for (size_t i = 0; i < what.size(); ++i) {
    long k = start + static_cast<long>(i);
    // What runs past the end lands at the start: in a buffer of 100 samples, position 103 becomes
    // 3.
    if (wrap) k %= static_cast<long>(into.size());
    if (k >= static_cast<long>(into.size())) into.resize(k + 1, 0.0);
    into[k] += what[i] * gain;
  }
}

// Scales the whole buffer so its largest magnitude is `peak`, keeping the balance within it: a
// maximum of 1.6 with peak 0.8 halves every sample. Silence is left alone, as there is nothing to
// divide by.
void Normalise(Buf& b, double peak) {
  double m = 0;
  for (double v : b) m = std::max(m, std::abs(v));
  if (m <= 0) return;
  for (double& v : b) v *= peak / m;
}

// A short echo, for space.
void Echo(Buf& b, double delay, double feedback, int taps) {
  // The repeats are taken from this copy, so an echo is not echoed again and Mix never reads the
  // buffer it is growing.
  Buf dry = b;
  // Each repeat is weaker by the same factor: feedback 0.3 with two taps gives 0.3 and 0.09. The
  // buffer gets longer by delay * taps.
  for (int k = 1; k <= taps; ++k) Mix(b, dry, delay * k, std::pow(feedback, k));
}

// Appends the lowest `bytes` bytes of v, low byte first as WAV wants, whatever the machine's own
// order: 22050 is 0x5622 and is written as 22 56.
void Put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 44-byte header, then two bytes a sample.
std::string Wav(const Buf& b) {
  std::string s;
  const uint32_t data = static_cast<uint32_t>(b.size() * 2);
  s += "RIFF";
  // The RIFF size leaves out its own field and the tag before it: the 36 remaining header bytes
  // plus the data.
  Put(s, 36 + data, 4);
  s += "WAVEfmt ";
  // The length of the format block that follows, up to the "data" tag.
  Put(s, 16, 4);
  Put(s, 1, 2);  // PCM
  Put(s, 1, 2);  // mono
  Put(s, kRate, 4);
  // Bytes a second, then bytes a frame and bits a sample; all three follow from one channel of 16
  // bits and must change together with it.
  Put(s, kRate * 2, 4);
  Put(s, 2, 2);
  Put(s, 16, 2);
  s += "data";
  Put(s, data, 4);
  for (double v : b) {
    // Clamped first, because a value beyond full scale would wrap to the opposite sign as 16 bits.
    // 1.0 becomes 32767 and -1.0 becomes -32767.
    const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767);
    Put(s, static_cast<uint32_t>(static_cast<int16_t>(q)) & 0xFFFF, 2);
  }
  return s;
}

// ---------------------------------------------------------------- effects

Env Pluck(double decay) { return Env{0.003, decay, 0, 0.02}; }

// Notes of the pentatonic scale from C5, so combo steps always sound well together.
double Penta(int step) {
  // Five notes to the octave: step 7 is one octave and offset 4, so 72 + 12 + 4 = 88. Steps must
  // not be negative.
  static const int offsets[] = {0, 2, 4, 7, 9};
  return 72 + 12 * (step / 5) + offsets[step % 5];
}

// Starts a note every `step` seconds and lets notes overlap when noteLength is longer. Four notes
// at step 0.05 and length 0.25 last 3 * 0.05 + 0.25 = 0.4 s.
Buf Arpeggio(const std::vector<double>& notes, double step, double noteLength, Wave w, double decay) {
  Buf b;
  for (size_t i = 0; i < notes.size(); ++i) {
    Buf n = Tone(Midi(notes[i]), Midi(notes[i]), noteLength, w, Pluck(decay));
    Mix(b, n, step * static_cast<double>(i));
  }
  return b;
}

// Scatters 24 short bells a second, their pitch moving from `from` towards `to` with a few random
// semitones on top. A length of 0.7 gives 16 bells. The last ones ring past `length`, and Mix
// extends the buffer for them.
Buf Sparkle(double from, double to, double length, uint32_t seed) {
  Buf b(Samples(length));
  Noise n(seed);
  const int count = static_cast<int>(length * 24);
  for (int i = 0; i < count; ++i) {
    const double at = length * i / count;
    const double note = from + (to - from) * i / count + std::floor((n.Next() + 1) * 2);
    Mix(b, Bell(Midi(note), 0.18, 0.6), at, 0.35);
  }
  return b;
}

// A sine falling in pitch for the body, with a shorter, heavily low-passed noise burst for the
// impact.
Buf Boom(double length, double from, double to, uint32_t seed) {
  Buf b = Tone(from, to, length, Wave::Sine, Env{0.002, length * 0.35, 0, 0.02});
  Mix(b, NoiseBurst(length * 0.7, seed, Env{0.001, length * 0.15, 0, 0.02}, 0.08), 0, 0.8);
  return b;
}

Buf Word(const std::vector<double>& notes, double step, double tail) {
  Buf b = Arpeggio(notes, step, step * 2 + tail, Wave::Triangle, 0.18 + tail * 0.3);
  for (size_t i = 0; i < notes.size(); ++i) Mix(b, Bell(Midi(notes[i] + 12), step * 2 + tail, 0.5), step * i, 0.35);
  Echo(b, 0.11, 0.3, 2);
  return b;
}

using Maker = std::function<Buf()>;

// Pairs each file name with the recipe that renders it. Nothing is rendered until a maker is
// called, and the order here is the order of MakeAll's output.
std::vector<std::pair<std::string, Maker>> Effects() {
  std::vector<std::pair<std::string, Maker>> e = {
      {"sound_create", [] { return Arpeggio({84, 88, 91, 96}, 0.05, 0.25, Wave::Triangle, 0.08); }},
      {"sound_no_swap",
       [] {
         // Two falling tones; the second starts 0.02 s before the first ends, so they join without
         // a gap.
         Buf b = Tone(Midi(55), Midi(50), 0.12, Wave::Triangle, Pluck(0.05));
         Mix(b, Tone(Midi(50), Midi(46), 0.14, Wave::Triangle, Pluck(0.06)), 0.1);
         return b;
       }},
      {"sound_tool_line",
       [] {
         Buf b = Whoosh(0.5, 11, 0.05, 0.6, Env{0.02, 0.25, 0, 0.05});
         Mix(b, Tone(Midi(76), Midi(100), 0.35, Wave::Sine, Env{0.01, 0.15, 0, 0.03}), 0, 0.4);
         return b;
       }},
      {"sound_tool_bomb1", [] { return Boom(0.6, 130, 38, 12); }},
      {"sound_tool_bomb",
       [] {
         Buf b = Boom(0.8, 110, 30, 13);
         Mix(b, Boom(0.6, 90, 30, 14), 0.12, 0.7);
         return b;
       }},
      {"sound_tool_bomb_line",
       [] {
         Buf b = Boom(1.0, 150, 32, 15);
         Mix(b, Whoosh(0.8, 16, 0.04, 0.7, Env{0.03, 0.3, 0, 0.1}), 0.05, 0.9);
         return b;
       }},
      {"sound_tool_same_blast_2",
       [] {
         Buf b = Sparkle(84, 100, 0.7, 17);
         Mix(b, Boom(0.5, 120, 40, 18), 0, 0.6);
         return b;
       }},
      {"sound_tool_samesame", [] { return Sparkle(79, 103, 0.9, 19); }},
      {"sound_clear_stone", [] { return NoiseBurst(0.25, 21, Env{0.001, 0.05, 0, 0.02}, 0.35, 0.7); }},
      {"sound_clear_move_stone",
       [] {
         Buf b = Tone(Midi(62), Midi(58), 0.2, Wave::Sine, Pluck(0.04));
         Mix(b, NoiseBurst(0.08, 22, Env{0.001, 0.015, 0, 0.01}, 0.5), 0, 0.6);
         return b;
       }},
      {"sound_clear_lock",
       [] {
         Buf b = Bell(Midi(93), 0.3, 1.4);
         Mix(b, Bell(Midi(98.3), 0.25, 1.2), 0.06, 0.7);
         return b;
       }},
      {"sound_clear_oil", [] { return Tone(Midi(70), Midi(52), 0.3, Wave::Sine, Pluck(0.09), 18, 0.04); }},
      {"sound_clear_oil2", [] { return Tone(Midi(66), Midi(48), 0.35, Wave::Sine, Pluck(0.1), 14, 0.05); }},
      {"sound_clear_chocolate", [] { return NoiseBurst(0.25, 23, Env{0.002, 0.06, 0, 0.03}, 0.2, 0.3); }},
      {"sound_clear_chocolate2",
       [] {
         Buf b = NoiseBurst(0.2, 24, Env{0.002, 0.05, 0, 0.03}, 0.2, 0.3);
         Mix(b, NoiseBurst(0.2, 25, Env{0.002, 0.05, 0, 0.03}, 0.25, 0.3), 0.08, 0.8);
         return b;
       }},
      {"sound_clear_egg",
       [] {
         Buf b = NoiseBurst(0.1, 26, Env{0.001, 0.02, 0, 0.01}, 0.5, 0.5);
         Mix(b, Tone(Midi(91), Midi(98), 0.15, Wave::Sine, Pluck(0.06)), 0.08, 0.6);
         return b;
       }},
      {"sound_clear_bear", [] { return Word({79, 84, 88}, 0.07, 0.2); }},
      {"sound_clear_fruit",
       [] { return Tone(Midi(72), Midi(84), 0.15, Wave::Sine, Env{0.002, 0.04, 0, 0.02}); }},
      {"sound_clear_collectable", [] { return Bell(Midi(96), 0.4); }},
      {"sound_collect", [] { return Bell(Midi(91), 0.25, 0.6); }},
      {"sound_dialog_out", [] { return Whoosh(0.35, 27, 0.5, 0.03, Env{0.02, 0.2, 0, 0.05}); }},
      {"sound_item_birdfly",
       [] {
         Buf b(Samples(0.6));
         Noise n(28);
         for (size_t i = 0; i < b.size(); ++i) {
           const double t = static_cast<double>(i) / kRate;
           // The sine swings the noise between silence and full 16 times a second, which gives the
           // flutter; the exponential lets it fade away. Two short rising chirps go over it.
           b[i] = n.Next() * (0.5 + 0.5 * std::sin(2 * kPi * 16 * t)) * std::exp(-t / 0.3) * 0.4;
         }
         Mix(b, Tone(Midi(96), Midi(101), 0.08, Wave::Sine, Pluck(0.03)), 0.1, 0.5);
         Mix(b, Tone(Midi(98), Midi(103), 0.08, Wave::Sine, Pluck(0.03)), 0.3, 0.4);
         return b;
       }},
      {"sound_item_firefly", [] { return Sparkle(91, 98, 0.5, 29); }},
      {"sound_magic_bomb_fly", [] { return Tone(Midi(72), Midi(96), 0.6, Wave::Sine, Env{0.05, 0.5, 0.3, 0.08}, 7, 0.01); }},
      {"sound_magic_hammer",
       [] {
         Buf b = Boom(0.35, 90, 50, 30);
         Mix(b, Bell(Midi(88), 0.3, 1.5), 0.02, 0.5);
         return b;
       }},
      {"sound_magic_same", [] { return Sparkle(72, 96, 0.8, 31); }},
      {"sound_rainbow_fly", [] { return Sparkle(84, 108, 0.6, 32); }},
      {"sound_readygo",
       [] {
         // Two equal beeps 0.35 s apart, then the rising phrase at 0.7 s, on the same pulse.
         Buf b = Tone(Midi(76), Midi(76), 0.18, Wave::Triangle, Pluck(0.1));
         Mix(b, Tone(Midi(76), Midi(76), 0.18, Wave::Triangle, Pluck(0.1)), 0.35);
         Mix(b, Word({88, 91, 96}, 0.04, 0.3), 0.7);
         return b;
       }},
      {"sound_road",
       [] {
         Buf b;
         // Four clicks 0.08 s apart, each with its own seed so they are not copies of one another.
         for (int i = 0; i < 4; ++i) Mix(b, NoiseBurst(0.05, 40 + i, Env{0.001, 0.01, 0, 0.01}, 0.6, 0.6), 0.08 * i);
         Mix(b, Tone(90, 70, 0.35, Wave::Saw, Env{0.02, 0.2, 0, 0.05}), 0, 0.15);
         return b;
       }},
      {"sound_switch", [] { return NoiseBurst(0.04, 33, Env{0.0005, 0.008, 0, 0.005}, 0.8, 0.8); }},
      {"sound_button_clicked",
       [] { return Tone(Midi(84), Midi(79), 0.08, Wave::Sine, Env{0.001, 0.03, 0, 0.01}); }},
      {"sound_buy_magic",
       [] {
         Buf b = Bell(Midi(96), 0.3);
         Mix(b, Bell(Midi(100), 0.4), 0.09);
         return b;
       }},
      {"word_good", [] { return Word({76, 84}, 0.09, 0.25); }},
      {"word_cool", [] { return Word({74, 79, 86}, 0.08, 0.25); }},
      {"word_well", [] { return Word({72, 79, 84}, 0.08, 0.25); }},
      {"word_verygood", [] { return Word({72, 76, 79, 84}, 0.07, 0.3); }},
      {"word_wonderful", [] { return Word({74, 78, 81, 86, 90}, 0.065, 0.3); }},
      {"word_amazing", [] { return Word({76, 79, 83, 88, 91}, 0.06, 0.35); }},
      {"word_exciting", [] { return Word({72, 76, 79, 84, 88, 91}, 0.055, 0.35); }},
      {"word_incredible", [] { return Word({72, 76, 79, 84, 88, 91, 96}, 0.05, 0.4); }},
      {"word_missioncompleted", [] { return Word({72, 76, 79, 84, 79, 84, 88}, 0.09, 0.5); }},
      {"word_shuffling",
       [] {
         Buf b = Whoosh(0.7, 34, 0.05, 0.4, Env{0.05, 0.4, 0, 0.1});
         Mix(b, Sparkle(84, 96, 0.6, 35), 0.05, 0.6);
         return b;
       }},
  };
  // Combo levels rise through the scale.
  for (int i = 0; i <= 7; ++i)
    e.push_back({"sound_combo" + std::to_string(i), [i] {
                   // i is captured by value because the maker runs after the loop has ended. The
                   // notes go from Penta(2) = 76 for combo 0 to Penta(9) = 93 for combo 7.
                   Buf b = Tone(Midi(Penta(i + 2)), Midi(Penta(i + 2)), 0.35, Wave::Triangle, Pluck(0.1));
                   Mix(b, Bell(Midi(Penta(i + 2) + 12), 0.3, 0.5), 0, 0.4);
                   return b;
                 }});
  return e;
}

// ---------------------------------------------------------------- music

struct Song {
  // Must be above zero, since Loop divides by it. A bar is always four beats, so the melody needs
  // four entries for each chord.
  double bpm;
  std::vector<std::vector<double>> chords;  // one a bar, lowest note first
  std::vector<double> melody;               // one a beat (0: rest), over the whole loop
  bool drums;
};

// Renders a song to a buffer of exactly its bars and mixes every note with wrap on, so tails from
// the last bar sound over the first and the loop has no seam. At 128 bpm a beat is 0.46875 s, a
// bar 1.875 s, and four bars 7.5 s. The song needs at least one chord, or there would be no buffer
// to wrap into.
Buf Loop(const Song& s) {
  const double beat = 60.0 / s.bpm;
  const double bar = 4 * beat;
  const double length = bar * static_cast<double>(s.chords.size());
  Buf b(Samples(length), 0.0);
  for (size_t c = 0; c < s.chords.size(); ++c) {
    const auto& chord = s.chords[c];
    const double at = bar * static_cast<double>(c);
    // Bass: the root on every beat, an octave jump on the off-beats when the drums play.
    for (int k = 0; k < 4; ++k) {
      // Two octaves below the lowest note of the chord: 57 becomes 33.
      const double root = chord[0] - 24;
      Mix(b, Tone(Midi(root), Midi(root), beat * 0.9, Wave::Sine, Env{0.005, beat * 0.5, 0.2, 0.03}), at + beat * k, 0.5,
          true);
      if (s.drums)
        Mix(b, Tone(Midi(root + 12), Midi(root + 12), beat * 0.4, Wave::Triangle, Pluck(beat * 0.15)),
            at + beat * (k + 0.5), 0.2, true);
    }
    // Arpeggio in eighths.
    for (int k = 0; k < 8; ++k) {
      // Cycles through the chord and lifts the second half of the bar an octave: {57, 60, 64}
      // plays 57, 60, 64, 57, 72, 76, 69, 72.
      const double note = chord[k % chord.size()] + (k >= 4 ? 12 : 0);
      Mix(b, Tone(Midi(note), Midi(note), beat * 0.6, Wave::Triangle, Pluck(beat * 0.25)), at + beat * 0.5 * k, 0.18,
          true);
    }
    if (s.drums)
      for (int k = 0; k < 4; ++k) {
        // A fast drop in pitch makes the drum on the beat; the high-passed noise between beats
        // gets a new seed each time, so no two hits are the same.
        Mix(b, Tone(150, 45, 0.18, Wave::Sine, Env{0.001, 0.06, 0, 0.02}), at + beat * k, 0.7, true);
        Mix(b, NoiseBurst(0.05, 50 + static_cast<uint32_t>(c * 4 + k), Env{0.001, 0.012, 0, 0.01}, 0, 0.9),
            at + beat * (k + 0.5), 0.25, true);
      }
  }
  for (size_t i = 0; i < s.melody.size(); ++i) {
    // A rest makes no sound but still takes its beat, because the time comes from the index.
    if (s.melody[i] <= 0) continue;
    Mix(b, Bell(Midi(s.melody[i]), beat * 1.8, 0.5), beat * static_cast<double>(i), 0.45, true);
  }
  return b;
}

Buf MenuMusic() {
  Song s{104,
         {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}},
         {76, 0, 79, 76, 72, 0, 76, 0, 77, 76, 72, 0, 74, 0, 71, 0},
         false};
  return Loop(s);
}

Buf GameMusic() {
  Song s{128,
         {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}},
         {81, 79, 76, 79, 77, 76, 72, 0, 76, 79, 84, 79, 83, 79, 74, 0},
         true};
  return Loop(s);
}

// The run's last note starts at 0.36 s and the full chord with its bell lands at 0.5 s. It is not
// a loop, so the buffer simply grows; with the echo it lasts 2.4 s.
Buf Fanfare() {
  Buf b = Arpeggio({72, 76, 79, 84}, 0.12, 0.5, Wave::Triangle, 0.25);
  for (double n : {72.0, 76.0, 79.0, 84.0, 88.0}) Mix(b, Tone(Midi(n), Midi(n), 1.6, Wave::Triangle, Env{0.01, 0.6, 0, 0.2}), 0.5, 0.35);
  Mix(b, Bell(Midi(96), 1.4, 0.5), 0.5, 0.5);
  Echo(b, 0.15, 0.25, 2);
  return b;
}

// Four notes falling by semitones, 0.38 s apart, the last one held. The low note enters together
// with it at 3 * 0.38 = 1.14 s.
Buf Lament() {
  Buf b;
  const double notes[] = {67, 66, 65, 64};
  for (int i = 0; i < 4; ++i)
    Mix(b, Tone(Midi(notes[i]), Midi(notes[i]), i == 3 ? 1.3 : 0.45, Wave::Triangle, Env{0.01, 0.35, 0.1, 0.1}, 5, 0.006),
        0.38 * i);
  Mix(b, Tone(Midi(40), Midi(40), 1.5, Wave::Sine, Env{0.02, 0.6, 0, 0.2}), 1.14, 0.5);
  return b;
}

}  // namespace

std::vector<SoundFile> MakeAll() {
  std::vector<SoundFile> out;
  for (auto& [name, make] : Effects()) {
    Buf b = make();
    // Effects peak at 0.8 and music at 0.6 below, which leaves the effects standing out over the
    // music.
    Normalise(b, 0.8);
    out.push_back({"Sound/" + name, Wav(b)});
  }
  const std::pair<const char*, Buf (*)()> music[] = {
      {"music_menu", MenuMusic}, {"music_gaming", GameMusic}, {"music_succ", Fanfare}, {"music_fail", Lament}};
  for (auto& [name, make] : music) {
    Buf b = make();
    Normalise(b, 0.6);
    out.push_back({std::string("Sound/") + name, Wav(b)});
  }
  return out;
}

// Renders everything before the first file is written, then stops at the first file that fails;
// files written before it stay.
bool WriteAll(const std::string& assetDir, std::string& error) {
  std::error_code ec;
  // With an error code this does not throw. If the folder cannot be made, opening the first file
  // in it fails and is reported there.
  std::filesystem::create_directories(assetDir + "/Sound", ec);
  for (const SoundFile& f : MakeAll()) {
    const std::string file = assetDir + "/" + f.path + ".wav";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    // Covers a failed open too, since a stream that did not open stays failed through the write.
    if (!out) {
      error = "cannot write " + file;
      return false;
    }
  }
  return true;
}

}  // namespace soundsynth
