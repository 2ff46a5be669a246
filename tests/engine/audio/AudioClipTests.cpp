// Sound files as the content gives them: WAV sample formats decoded by hand, Ogg Vorbis
// through the library, and files that cannot be used refused with the reason.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "support/MainDatabase.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Low byte first, the order a WAV file uses. The cast keeps eight bits, so 8000 (0x1F40) goes in
// as 0x40, 0x1F, and anything above bit 15 is dropped.
void Put16(std::vector<unsigned char>& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
// The low half goes first, so the four bytes come out little-endian: 0x12345678 is stored as 78 56
// 34 12.
void Put32(std::vector<unsigned char>& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies four characters with no length or terminator, so a shorter name needs its padding spelled
// out, as in "fmt " with its trailing space.
void PutTag(std::vector<unsigned char>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}

/// A WAV file with the given format fields and raw sample bytes.
std::vector<unsigned char> Wav(int format, int channels, int bits, const std::vector<unsigned char>& data,
                               int rate = 8000, bool withData = true) {
  std::vector<unsigned char> b;
  PutTag(b, "RIFF");
  // The RIFF size stays zero. The decoding cases built here must still load, so the decoder cannot
  // depend on this field.
  Put32(b, 0);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  // Size of the fields that follow: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes. Adding a field below means
  // changing this number too.
  Put32(b, 16);
  Put16(b, static_cast<unsigned>(format));
  Put16(b, static_cast<unsigned>(channels));
  Put32(b, static_cast<unsigned>(rate));
  // Bytes per second. The division comes last so that sizes below a byte are not lost early: 8000
  // Hz, stereo, 16 bits gives 8000 * 2 * 16 / 8 = 32000.
  Put32(b, static_cast<unsigned>(rate * channels * bits / 8));
  // Bytes per frame: 4 for 16-bit stereo. The 4-bit mono case rounds down to 0 here, so that file
  // also carries a zero frame size.
  Put16(b, static_cast<unsigned>(channels * bits / 8));
  Put16(b, static_cast<unsigned>(bits));
  // Without data the file ends right after the format fields, which is how the "no data chunk"
  // case is made.
  if (withData) {
    PutTag(b, "data");
    Put32(b, static_cast<unsigned>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
  }
  return b;
}

// Copies the floats as they lie in memory, so the bytes match the little-endian file layout on a
// little-endian host, where 0.5f becomes 00 00 00 3F.
std::vector<unsigned char> FloatBytes(std::vector<float> values) {
  std::vector<unsigned char> b(values.size() * 4);
  std::memcpy(b.data(), values.data(), b.size());
  return b;
}

// Binary mode keeps line-end translation from altering the bytes. A file that cannot be opened
// gives an empty string, and relative paths depend on the working directory.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Ogg pages: "OggS", a 27-byte header with the granule position at 6 and the CRC at 22, the
// segment table, then the body. The library skips a page whose CRC does not match.
std::vector<std::size_t> OggPages(const std::string& b) {
  std::vector<std::size_t> pages;
  // The walk ends at the first place that has no room for a fixed header or does not start with
  // the tag, so trailing bytes are ignored and an empty string gives no pages.
  for (std::size_t at = 0; at + 27 <= b.size() && b.compare(at, 4, "OggS") == 0;) {
    pages.push_back(at);
    const std::size_t segments = static_cast<unsigned char>(b[at + 26]);
    std::size_t body = 0;
    // The segment table holds one length byte per segment, and their sum is the body size. Two
    // segments of 255 and 10 make a body of 265, so the next page starts 27 + 2 + 265 = 294 bytes
    // further on.
    for (std::size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(b[at + 27 + i]);
    at += 27 + segments + body;
  }
  return pages;
}

// To be called after any edit inside a page. It covers the header, segment table and body of that
// one page, taking the size from the table, so the table must already be final.
void FixPageCrc(std::string& b, std::size_t page) {
  const std::size_t segments = static_cast<unsigned char>(b[page + 26]);
  std::size_t size = 27 + segments;
  for (std::size_t i = 0; i < segments; ++i) size += static_cast<unsigned char>(b[page + 27 + i]);
  // The checksum is defined over the page with its own field zeroed; leaving the old value in
  // would give a different result.
  std::memset(&b[page + 22], 0, 4);
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // Ogg's CRC takes the highest bit first, starts at zero and has no final inversion, so each
    // byte enters at the top of the register. The reflected CRC-32 used by zip files would not
    // match.
    crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(b[page + i])) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  for (int i = 0; i < 4; ++i) b[page + 22 + i] = static_cast<char>(crc >> (8 * i));
}

// The shipped loop with its last page claiming another length.
std::string OggClaiming(std::uint64_t frames) {
  std::string b = ReadBytes("assets/audio/music_run.ogg");
  // The granule position of the last page is where a Vorbis stream states its total length, so
  // changing this one page changes the claimed length and leaves the audio packets alone.
  const std::size_t last = OggPages(b).back();
  // Eight bytes, lowest first: a claim of 2^40 sets the byte at index 5 to 1 and the others to 0.
  for (int i = 0; i < 8; ++i) b[last + 6 + i] = static_cast<char>(frames >> (8 * i));
  FixPageCrc(b, last);
  return b;
}

// Every frame a stream gives until its end.
std::size_t StreamedFrames(const AudioClip& clip) {
  auto decoder = clip.OpenStream();
  if (!decoder) return 0;
  // Room for 4096 frames of two channels, so the same block serves mono and stereo. Read is asked
  // for frames, and its result is added up as frames.
  std::vector<std::int16_t> block(4096 * 2);
  std::size_t total = 0;
  while (std::size_t n = decoder->Read(block.data(), 4096)) total += n;
  return total;
}

/// Loads file from folder whole (or streamed); the error when it is refused.
std::string LoadClip(AudioClip& clip, const std::string& folder, const std::string& file, bool stream) {
  // Both fields are set before Load, which is given just the folder. An empty result stands for
  // success, so callers compare with "" or search the text for a reason.
  clip.file = file;
  clip.stream = stream;
  std::string error;
  return clip.Load(folder, &error) ? std::string() : error;
}

}  // namespace

TEST(DecodeWav, EverySampleFormatBecomesSixteenBits) {
  struct Case {
    const char* name;
    std::vector<unsigned char> file;
    int channels;
    std::vector<std::int16_t> samples;
  };
  // Expected values by format: 8-bit is centred on 128 and scaled by 256, so 255 gives 127 * 256 =
  // 32512. The 24-bit sample 0x1234AA loses its low byte. Floats are scaled by 32767, so 0.5
  // rounds from 16383.5 to 16384, -1 gives -32767, and 2 is clamped to 1 first.
  const std::vector<Case> cases = {
      {"8-bit unsigned", Wav(1, 1, 8, {0, 128, 255}), 1, {-32768, 0, 127 << 8}},
      {"16-bit", Wav(1, 1, 16, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80}), 1, {1, -1, -32768}},
      {"24-bit keeps the high bytes", Wav(1, 1, 24, {0xAA, 0x34, 0x12}), 1, {0x1234}},
      {"32-bit float, clamped", Wav(3, 1, 32, FloatBytes({0.5f, -1.0f, 2.0f})), 1, {16384, -32767, 32767}},
      {"stereo interleaved", Wav(1, 2, 16, {1, 0, 2, 0, 3, 0, 4, 0}), 2, {1, 2, 3, 4}},
      {"a truncated data chunk keeps its whole frames",
       [] {
         auto f = Wav(1, 2, 16, {1, 0, 2, 0, 3, 0, 4, 0});
         // Six of the eight data bytes remain while the chunk still states eight. A stereo frame
         // takes four bytes, so one whole frame is left and the lone third sample is dropped.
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
  // Each file departs from a usable one in the way its reason names: a different container, no
  // data, three channels, format 2 and a rate of zero.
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
}

TEST(AudioClip, OggVorbisIsDecodedWholeAtLoadUnlessStreamed) {
  AudioClip clip;
  clip.file = "assets/audio/music_run.ogg";
  std::string error;
  ASSERT_TRUE(clip.Load("", &error)) << error;
  EXPECT_EQ(clip.channels(), 1);
  EXPECT_EQ(clip.frequency(), 22050);
  // The loop is mono, so the number of frames and the number of stored values agree; for stereo
  // the data would be twice as long.
  EXPECT_EQ(clip.data().size(), clip.samples());
  // 16 * 60 / 128 = 7.5 seconds, which at 22050 Hz is 165375 frames.
  EXPECT_NEAR(clip.length(), 16 * 60.0f / 128, 0.01f) << "sixteen beats at 128 a minute";

  AudioClip streamed;
  streamed.file = clip.file;
  streamed.stream = true;
  ASSERT_TRUE(streamed.Load("", &error)) << error;
  EXPECT_TRUE(streamed.data().empty());
  // A streamed clip knows its length after Load even though it holds no decoded data.
  EXPECT_EQ(streamed.samples(), clip.samples());
  auto decoder = streamed.OpenStream();
  ASSERT_NE(decoder, nullptr);
  std::vector<std::int16_t> block(1000);
  EXPECT_EQ(decoder->Read(block.data(), 1000), 1000u);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), clip.data().begin())) << "the stream reads the same samples";
}

TEST(AudioClip, ABadSoundFileStopsTheContentLoadNamingIt) {
  RegisterEngineTypes();
  testsupport::TempDir content;
  content.Write("audio/Broken.json", R"({"$type": "AudioClip", "file": "audio/broken.wav"})");
  // Sixteen bytes that pass the RIFF/WAVE check, with four dots in place of the size. The rest is
  // a chunk name without a size, so the search for the format finds nothing.
  content.Write("audio/broken.wav", "RIFF....WAVEjunk");
  // Neither this sound file nor notes.txt below is ever written, so the expected reasons have to
  // come from the path and the extension, not from a failed read.
  content.Write("audio/Outside.json", R"({"$type": "AudioClip", "file": "../secret.wav"})");
  content.Write("audio/Text.json", R"({"$type": "AudioClip", "file": "audio/notes.txt"})");
  testsupport::MainDatabase db(content.Path());  // sound files are found under the main content folder
  struct Case {
    const char* path;
    const char* reason;
  };
  for (const Case& c : {Case{"audio/Broken.json", "no fmt chunk"}, Case{"audio/Outside.json", "not a path inside"},
                        Case{"audio/Text.json", "expected a .wav or .ogg file"}}) {
    std::string error;
    EXPECT_EQ(db.Load(c.path, &error), nullptr) << c.path;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
  }
}

TEST(AudioClip, AnOggIsDecodedByWhatItHoldsWhateverItsLastPageClaims) {
  AudioClip original;
  ASSERT_EQ(LoadClip(original, "", "assets/audio/music_run.ogg", false), "");
  testsupport::TempDir folder;
  struct Case {
    const char* name;
    std::uint64_t claim;
  };
  // The large claims probe integer widths: 2^31 does not fit a signed 32-bit count, and 2^40 does
  // not fit 32 bits at all.
  for (const Case& c : {Case{"too few", original.samples() / 2}, Case{"2^31", std::uint64_t{1} << 31},
                        Case{"2^40", std::uint64_t{1} << 40}}) {
    folder.Write("claim.ogg", OggClaiming(c.claim));
    AudioClip whole, streamed;
    ASSERT_EQ(LoadClip(whole, folder.Path(), "claim.ogg", false), "") << c.name;
    ASSERT_EQ(LoadClip(streamed, folder.Path(), "claim.ogg", true), "") << c.name;
    // The claim only trims (or leaves untrimmed) the padding of the last packet, at most one
    // long block of 2,048 samples.
    EXPECT_NEAR(static_cast<double>(whole.samples()), static_cast<double>(original.samples()), 2048) << c.name;
    // The trimmed padding may leave the two clips with different lengths, so the comparison covers
    // the part both have.
    const std::size_t common = std::min(whole.data().size(), original.data().size());
    EXPECT_TRUE(std::equal(original.data().begin(), original.data().begin() + common, whole.data().begin())) << c.name;
    EXPECT_EQ(StreamedFrames(streamed), whole.samples()) << c.name << ": both paths play the same sound";
  }
}

TEST(AudioClip, AChainedOggPlaysWhenEveryLinkKeepsTheFormatAndIsRefusedOtherwise) {
  const std::string run = ReadBytes("assets/audio/music_run.ogg");
  const std::string menu = ReadBytes("assets/audio/music_menu.ogg");
  // The second link's identification header (first page, packet "\x01vorbis") at 44,100 Hz.
  std::string faster = menu;
  // The first page's body follows its 27 fixed bytes and its segment table, so this is the offset
  // of the identification packet.
  const std::size_t header = 27 + static_cast<unsigned char>(faster[26]);
  // Proves the offset before anything is overwritten; a wrong one would patch unrelated bytes.
  ASSERT_EQ(faster.compare(header, 7, "\x01vorbis"), 0);
  const std::uint32_t rate = 44100;
  // In the identification packet the rate follows 7 bytes of type and name, 4 of version and 1 of
  // channel count, hence offset 12. 44100 is 0xAC44, stored as 44 AC 00 00.
  for (int i = 0; i < 4; ++i) faster[header + 12 + i] = static_cast<char>(rate >> (8 * i));
  FixPageCrc(faster, 0);
  testsupport::TempDir folder;
  folder.Write("same.ogg", run + menu);
  folder.Write("changed.ogg", run + faster);

  AudioClip one, two, whole, streamed;
  ASSERT_EQ(LoadClip(one, "", "assets/audio/music_run.ogg", false), "");
  ASSERT_EQ(LoadClip(two, "", "assets/audio/music_menu.ogg", false), "");
  ASSERT_EQ(LoadClip(whole, folder.Path(), "same.ogg", false), "");
  ASSERT_EQ(LoadClip(streamed, folder.Path(), "same.ogg", true), "");
  EXPECT_EQ(whole.samples(), one.samples() + two.samples());
  EXPECT_EQ(StreamedFrames(streamed), whole.samples());

  // A stream must be refused at Load as well, before playback could reach the link with the other
  // rate.
  for (bool stream : {false, true}) {
    AudioClip changed;
    const std::string error = LoadClip(changed, folder.Path(), "changed.ogg", stream);
    EXPECT_NE(error.find("link 2 of the chained stream changes from 1 channel at 22050 Hz to 1 channel at 44100 Hz"),
              std::string::npos)
        << (stream ? "streamed: " : "whole: ") << error;
    EXPECT_FALSE(changed.IsLoaded());
  }
}

TEST(AudioClip, AnOggWhoseCodebooksCannotBeSetUpIsRefusedOnBothPaths) {
  // One bit of a codeword length in the setup header (the third packet, on the second page):
  // the library opens the file but cannot build its codebooks, and a second try decodes with
  // half-built ones (a division by zero).
  std::string damaged = ReadBytes("assets/audio/music_run.ogg");
  // The offset belongs to this very asset. If the loop is encoded again, the byte has to be
  // located anew, and the page index below checked with it.
  damaged[3145] = static_cast<char>(damaged[3145] ^ 0x10);
  // With a stale checksum the library would skip the page, and the test would exercise a missing
  // header in place of a damaged one.
  FixPageCrc(damaged, OggPages(damaged)[1]);
  testsupport::TempDir folder;
  folder.Write("damaged.ogg", damaged);
  for (bool stream : {false, true}) {
    AudioClip clip;
    EXPECT_NE(LoadClip(clip, folder.Path(), "damaged.ogg", stream).find("the stream cannot be decoded after 0 frames"),
              std::string::npos)
        << (stream ? "streamed" : "whole");
    EXPECT_FALSE(clip.IsLoaded());
  }
}

TEST(AudioClip, ASoundLongerThanAClipMayHoldIsRefused) {
  int channels = 0, rate = 0;
  std::vector<std::int16_t> out;
  std::string error;
  // At 8 bits mono, one byte is one frame, so the vector's size is the frame count. The value 128
  // is silence in this format.
  const std::vector<unsigned char> justFits(kMaxDecodedFrames, 128);
  EXPECT_TRUE(DecodeWav(Wav(1, 1, 8, justFits), channels, rate, out, error)) << error;
  EXPECT_EQ(out.size(), kMaxDecodedFrames);
  const std::vector<unsigned char> oneMore(kMaxDecodedFrames + 1, 128);
  EXPECT_FALSE(DecodeWav(Wav(1, 1, 8, oneMore), channels, rate, out, error));
  EXPECT_NE(error.find("more than a clip may hold"), std::string::npos) << error;

  // An Ogg just past the cap: the loop chained to itself, each link with a serial of its own.
  const std::string loop = ReadBytes("assets/audio/music_run.ogg");
  // The decoded length of the loop, 7.5 seconds at 22050 Hz. It must follow the asset, because the
  // number of links below is worked out from it.
  const std::size_t loopFrames = 165375;
  std::string chain;
  // The division rounds down and the loop runs once more than its result, so the chain always
  // passes the cap. With a cap of 400000 it would make 3 links, 496125 frames.
  for (std::uint32_t link = 0; link <= kMaxDecodedFrames / loopFrames; ++link) {
    std::string copy = loop;
    for (std::size_t page : OggPages(copy)) {
      // The serial number sits at offset 14 of each page. Pages of one link share a number and
      // links differ, which is what marks them as separate streams in a chain.
      for (int i = 0; i < 4; ++i) copy[page + 14 + i] = static_cast<char>((link + 1) >> (8 * i));
      FixPageCrc(copy, page);
    }
    chain += copy;
  }
  testsupport::TempDir folder;
  folder.Write("long.ogg", chain);
  AudioClip whole, streamed;
  EXPECT_NE(LoadClip(whole, folder.Path(), "long.ogg", false).find("a sound this long must be streamed"),
            std::string::npos);
  EXPECT_TRUE(whole.data().empty());
  EXPECT_EQ(LoadClip(streamed, folder.Path(), "long.ogg", true), "");
  // The cap applies to sound decoded whole into memory; the streamed clip reports its full length
  // beyond it.
  EXPECT_GT(streamed.samples(), kMaxDecodedFrames);
}
