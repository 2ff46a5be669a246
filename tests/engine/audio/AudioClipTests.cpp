// Sound files as the content gives them: WAV sample formats decoded by hand, Ogg Vorbis
// through the library, and files that cannot be used refused with the reason.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// WAV numbers are little-endian: the low byte goes first, and the casts drop the higher bits.
// 0x1234 becomes 34 12.
void Put16(std::vector<unsigned char>& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
// Low half first, so 8000, which is 0x1F40, becomes 40 1F 00 00.
void Put32(std::vector<unsigned char>& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four characters without a terminator, so a shorter tag must be padded, as "fmt "
// is with its space.
void PutTag(std::vector<unsigned char>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}

/// A WAV file with the given format fields and raw sample bytes.
std::vector<unsigned char> Wav(int format, int channels, int bits, const std::vector<unsigned char>& data,
                               int rate = 8000, bool withData = true) {
  std::vector<unsigned char> b;
  PutTag(b, "RIFF");
  // The overall RIFF size stays 0, and the decoder is still expected to accept the file, so
  // decoding must not depend on this field.
  Put32(b, 0);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  // Size of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
  Put32(b, 16);
  Put16(b, static_cast<unsigned>(format));
  Put16(b, static_cast<unsigned>(channels));
  Put32(b, static_cast<unsigned>(rate));
  // Bytes per second, then bytes per frame. For 16-bit stereo at 8000 Hz these are 32000 and 4.
  Put32(b, static_cast<unsigned>(rate * channels * bits / 8));
  Put16(b, static_cast<unsigned>(channels * bits / 8));
  Put16(b, static_cast<unsigned>(bits));
  // Without data the file ends after its format chunk, which is how the missing-chunk case is
  // built.
  if (withData) {
    PutTag(b, "data");
    Put32(b, static_cast<unsigned>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
  }
  return b;
}

std::vector<unsigned char> FloatBytes(std::vector<float> values) {
  std::vector<unsigned char> b(values.size() * 4);
  // Copies the floats in the machine's own byte order, so the test data relies on a little-endian
  // host.
  std::memcpy(b.data(), values.data(), b.size());
  return b;
}

}  // namespace

TEST(DecodeWav, EverySampleFormatBecomesSixteenBits) {
  struct Case {
    const char* name;
    std::vector<unsigned char> file;
    int channels;
    std::vector<std::int16_t> samples;
  };
  // Eight-bit samples are centred on 128, so 0 becomes -32768 and 255 becomes 127 * 256. The
  // 24-bit bytes AA 34 12 are 0x1234AA and lose the low AA. Floats scale by 32767: 0.5 gives
  // 16383.5, rounded to 16384, and 2.0 is held at 32767.
  const std::vector<Case> cases = {
      {"8-bit unsigned", Wav(1, 1, 8, {0, 128, 255}), 1, {-32768, 0, 127 << 8}},
      {"16-bit", Wav(1, 1, 16, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80}), 1, {1, -1, -32768}},
      {"24-bit keeps the high bytes", Wav(1, 1, 24, {0xAA, 0x34, 0x12}), 1, {0x1234}},
      {"32-bit float, clamped", Wav(3, 1, 32, FloatBytes({0.5f, -1.0f, 2.0f})), 1, {16384, -32767, 32767}},
      {"stereo interleaved", Wav(1, 2, 16, {1, 0, 2, 0, 3, 0, 4, 0}), 2, {1, 2, 3, 4}},
      {"a truncated data chunk keeps its whole frames",
       [] {
         auto f = Wav(1, 2, 16, {1, 0, 2, 0, 3, 0, 4, 0});
         // Leaves 6 of the 8 bytes the chunk header still announces. A stereo frame takes 4, so
         // one whole frame, {1, 2}, remains and the half frame is dropped.
         f.resize(f.size() - 2);
         return f;
       }(),
       2,
       {1, 2}},
  };
  for (const Case& c : cases) {
    int channels = 0, rate = 0;
    std::vector<std::int16_t> out;
    std::string error;
    ASSERT_TRUE(DecodeWav(c.file, channels, rate, out, error)) << c.name << ": " << error;
    EXPECT_EQ(channels, c.channels) << c.name;
    EXPECT_EQ(rate, 8000) << c.name;
    EXPECT_EQ(out, c.samples) << c.name;
  }
}

TEST(DecodeWav, UnusableFilesAreRefusedWithTheReason) {
  struct Case {
    std::vector<unsigned char> file;
    const char* reason;
  };
  // Apart from the Ogg header, each file is built by the same helper with one thing wrong, so the
  // reason found should be the one that case is about.
  const std::vector<Case> cases = {
      {{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "not a RIFF/WAVE file"},
      {Wav(1, 1, 16, {}, 8000, false), "no data chunk"},
      {Wav(1, 3, 16, {0, 0, 0, 0, 0, 0}), "only mono and stereo"},
      {Wav(2, 1, 4, {0}), "unsupported sample format 2"},
      {Wav(1, 1, 16, {0, 0}, 0), "unusable sample rate"},
  };
  for (const Case& c : cases) {
    int channels = 0, rate = 0;
    std::vector<std::int16_t> out;
    std::string error;
    EXPECT_FALSE(DecodeWav(c.file, channels, rate, out, error)) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  AssetDatabase::SetMain(nullptr);
}

TEST(AudioClip, OggVorbisIsDecodedWholeAtLoadUnlessStreamed) {
  AudioClip clip;
  clip.file = "assets/audio/music_run.ogg";
  std::string error;
  ASSERT_TRUE(clip.Load("", &error)) << error;
  EXPECT_EQ(clip.channels(), 1);
  EXPECT_EQ(clip.frequency(), 22050);
  EXPECT_EQ(clip.data().size(), clip.samples());
  // 16 beats at 60 / 128 seconds each are 7.5 seconds, or 165375 samples at 22050 Hz.
  EXPECT_NEAR(clip.length(), 16 * 60.0f / 128, 0.01f) << "sixteen beats at 128 a minute";

  AudioClip streamed;
  streamed.file = clip.file;
  streamed.stream = true;
  ASSERT_TRUE(streamed.Load("", &error)) << error;
  // A streamed clip holds no decoded samples, yet its sample count must be known after loading, so
  // it has to come from the file itself.
  EXPECT_TRUE(streamed.data().empty());
  EXPECT_EQ(streamed.samples(), clip.samples());
  auto decoder = streamed.OpenStream();
  ASSERT_NE(decoder, nullptr);
  std::vector<std::int16_t> block(1000);
  EXPECT_EQ(decoder->Read(block.data(), 1000), 1000u);
  // The clip is mono, so the 1000 values read are 1000 frames and line up with the first 1000 of
  // the whole decode.
  EXPECT_TRUE(std::equal(block.begin(), block.end(), clip.data().begin())) << "the stream reads the same samples";
}

TEST(AudioClip, ABadSoundFileStopsTheContentLoadNamingIt) {
  // The "$type" in the content files is looked up by name, so the engine's types must be
  // registered before anything is loaded.
  RegisterEngineTypes();
  testsupport::TempDir content;
  content.Write("audio/Broken.json", R"({"$type": "AudioClip", "file": "audio/broken.wav"})");
  // A complete 12-byte RIFF/WAVE header followed by four stray bytes, too few for a chunk header,
  // so the search for the format chunk finds none.
  content.Write("audio/broken.wav", "RIFF....WAVEjunk");
  content.Write("audio/Outside.json", R"({"$type": "AudioClip", "file": "../secret.wav"})");
  content.Write("audio/Text.json", R"({"$type": "AudioClip", "file": "audio/notes.txt"})");
  AssetDatabase db(content.Path());
  AssetDatabase::SetMain(&db);  // sound files are found under the main content folder
  struct Case {
    const char* path;
    const char* reason;
  };
  for (const Case& c : {Case{"audio/Broken.json", "no fmt chunk"}, Case{"audio/Outside.json", "not a path inside"},
                        Case{"audio/Text.json", "expected a .wav or .ogg file"}}) {
    std::string error;
    EXPECT_EQ(db.Load(c.path, &error), nullptr) << c.path;
    // The message must name the content file that refers to the sound as well as the reason, so
    // that a broken asset can be found from the log.
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
  }
}
