// MP3 and WAV sounds: a short tone whose pitch comes from the name, so two effects sound apart.
// Flags: a duration "1.5s" (default 0.4 s); music (a slow run of notes that loops well).
#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "generator.h"

namespace gen {
namespace {
constexpr int kRate = 22050;
constexpr float kDefaultSeconds = 0.4f;

// The hash of e.file picks both the number of notes and their pitches, so the WAV and MP3 writers
// get the same samples for the same entry. A duration in the entry wins over the music and default
// lengths.
std::vector<short> synthesize(const Entry& e) {
    float seconds = e.seconds > 0 ? e.seconds : (e.has("music") ? 4.0f : kDefaultSeconds);
    int n = static_cast<int>(seconds * kRate);
    std::vector<short> pcm(static_cast<std::size_t>(n));
    uint32_t h = stableHash(e.file);
    // Notes of a pentatonic scale: pleasant whichever two play together.
    static const float kScale[] = {261.6f, 293.7f, 329.6f, 392.0f, 440.0f, 523.3f, 587.3f, 659.3f, 784.0f, 880.0f};
    int noteCount = e.has("music") ? 8 : 1 + static_cast<int>(h % 3);
    int perNote = n / noteCount;
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        // At 0.4 s there are 8820 samples; three notes get 2940 each. Samples left over by the
        // division stay in the last note, and max(perNote, 1) prevents a division by zero when n
        // is smaller than noteCount.
        int k = std::min(i / std::max(perNote, 1), noteCount - 1);
        // The shift runs 0, 3, ... 21 for notes 0 to 7, so it stays below the 32 bits of the hash.
        float f = kScale[(h >> (k * 3 % 24)) % 10];
        int t = i - k * perNote;
        // Fades in over 200 samples (about 9 ms) and out over the last 600 (about 27 ms), so notes
        // join without clicks. Leftover samples make the second factor negative, and the clamp
        // below silences them.
        float env = std::min(1.0f, t / 200.0f) * std::min(1.0f, static_cast<float>(perNote - t) / 600.0f);
        // Phase is accumulated, not computed from i, so the wave does not jump when the pitch
        // changes.
        phase += 2 * M_PI * f / kRate;
        pcm[static_cast<std::size_t>(i)] = static_cast<short>(std::sin(phase) * 9000 * std::max(env, 0.0f));
    }
    return pcm;
}

bool writeWav(const Entry& e, const std::string& path) {
    std::vector<short> pcm = synthesize(e);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header gives 36 plus the data.
    std::fwrite("RIFF", 1, 4, f), u32(36 + bytes), std::fwrite("WAVE", 1, 4, f);
    std::fwrite("fmt ", 1, 4, f), u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
    std::fwrite("data", 1, 4, f), u32(bytes);
    std::fwrite(pcm.data(), 2, pcm.size(), f);
    return std::fclose(f) == 0;
}

bool writeMp3(const Entry& e, const std::string& path) {
    std::vector<short> pcm = synthesize(e);
    lame_t lame = lame_init();
    if (!lame) return false;
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 48);
    lame_set_quality(lame, 7);  // fast: these are placeholders, not music
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    // LAME's worst case is 1.25 times the samples plus 7200 bytes; the other 4096 leave room for
    // the flush.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 4096);
    int size = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(),
                                  static_cast<int>(mp3.size()));
    // The flush appends behind the encoded bytes, so it is skipped when size is a negative error
    // code.
    int tail = size >= 0 ? lame_encode_flush(lame, mp3.data() + size, static_cast<int>(mp3.size()) - size) : -1;
    lame_close(lame);
    if (size < 0 || tail < 0) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(mp3.data(), 1, static_cast<std::size_t>(size + tail), f);
    return std::fclose(f) == 0;
}

WriterRegistration wav({"wav"}, writeWav);
WriterRegistration mp3({"mp3"}, writeMp3);

}  // namespace
}  // namespace gen
