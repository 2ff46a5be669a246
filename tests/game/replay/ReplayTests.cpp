// The replay file: what is written reads back the same, and a file that is not whole, not one,
// or of another format is refused with nothing read.
#include <gtest/gtest.h>

#include <cmath>

#include "game/replay/Replay.h"
#include "support/TempDir.h"

namespace {

// Builds replays in code, encodes them to bytes and decodes them again to check equality, size and
// refusals. Sample gathers the awkward values and ExpectSame compares two replays field by field.
// The damage tests change the bytes of an encoding that is otherwise good, so a refusal can come
// only from that change. The last test hashes a small folder of its own. Touch and Event fill in
// just the fields they are given and leave the rest at their defaults.
engine::InputEvent Touch(engine::TouchPhase phase, float x, float y, std::int64_t finger = 0) {
  engine::InputEvent e;
  e.kind = engine::InputEvent::Kind::Touch;
  e.phase = phase;
  e.position = {x, y};
  e.fingerId = finger;
  return e;
}

// The caller adds the part that fits the kind: an input, a tap's path or a focus flag.
ReplayEvent Event(std::int64_t stamp, ReplayEvent::Kind kind) {
  ReplayEvent e;
  e.stamp = stamp;
  e.kind = kind;
  return e;
}

/// A bit of everything the file holds: headless steps, window steps in ticks with small and
/// large changes, a step that is no tick, touches at whole and at odd positions, keys, taps,
/// a start and focus changes.
Replay Sample() {
  Replay r;
  r.build = "1.0.0 main@abc";
  r.contentHash = "0123456789abcdef";
  // Negative, so the sign has to survive the encoding.
  r.seed = -123456;
  r.start["level"] = 7;
  // A value full of quotes and braces, which must come back as plain text.
  r.start["saveddata.json"] = R"({"inventory":{"keys":[{"type":11,"id":""}],"values":[7]}})";
  r.frameSeconds.assign(200, 1.0f / 60.0f);
  // A tick here is 0.1 ms, so 167 is 0.0167 s. The list holds small wanderings, jumps from 400 to
  // 12 and from 0 to 9000, a run of equal steps and a step of zero.
  for (int ticks : {167, 166, 170, 168, 400, 12, 12, 12, 0, 9000}) r.frameSeconds.push_back(ticks / 10000.0f);
  // This is 123.456 ticks, so rounding to whole ticks would change it. The next step is a whole
  // tick again, which tests the way back.
  r.frameSeconds.push_back(0.0123456f);
  r.frameSeconds.push_back(0.0167f);
  ReplayEvent down = Event(0, ReplayEvent::Kind::Input);
  down.input = Touch(engine::TouchPhase::Began, 270, 288);
  ReplayEvent move = Event(3, ReplayEvent::Kind::Input);
  // The x is an exact binary fraction, 271 + 43/128, while 100.123 is not. The finger id needs
  // more than 32 bits, and the next event's is negative.
  move.input = Touch(engine::TouchPhase::Moved, 271.3359375f, 100.123f, 1234567890123LL);
  ReplayEvent up = Event(3, ReplayEvent::Kind::Input);
  up.input = Touch(engine::TouchPhase::Ended, 0.5f, 959.9375f, -7);
  ReplayEvent key = Event(40, ReplayEvent::Kind::Input);
  key.input.kind = engine::InputEvent::Kind::Key;
  key.input.key = engine::KeyCode::Escape;
  key.input.down = true;
  ReplayEvent tap = Event(41, ReplayEvent::Kind::Tap);
  tap.path = "Canvas/GameOver/Retry";
  ReplayEvent focus = Event(205, ReplayEvent::Kind::Focus);
  focus.focused = false;
  // Stamps 3 and 41 each occur twice, so the order within a stamp has to be kept as well.
  r.events = {down, move, up, key, tap, Event(41, ReplayEvent::Kind::Start), focus};
  return r;
}

void ExpectSame(const Replay& a, const Replay& b) {
  EXPECT_EQ(a.formatVersion, b.formatVersion);
  EXPECT_EQ(a.build, b.build);
  EXPECT_EQ(a.contentHash, b.contentHash);
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.start, b.start);
  // Must hold before the loop, which indexes both lists by the length of the first.
  ASSERT_EQ(a.frameSeconds.size(), b.frameSeconds.size());
  // Compares the bits, because == would let 0 and -0 pass as the same.
  for (std::size_t i = 0; i < a.frameSeconds.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(a.frameSeconds[i]), std::bit_cast<std::uint32_t>(b.frameSeconds[i]))
        << "frame " << i;
  EXPECT_EQ(a.events, b.events);
}

}  // namespace

TEST(ReplayFile, WhatIsWrittenReadsBackBitForBit) {
  const Replay written = Sample();
  Replay read;
  std::string error;
  ASSERT_TRUE(DecodeReplay(EncodeReplay(written), read, error)) << error;
  ExpectSame(written, read);
}

TEST(ReplayFile, AWindowMinuteOfSteadyFramesTakesAboutAByteAFrame) {
  Replay r;
  // Frames near 60 a second that wander by up to 0.3 ms, as a real clock's do.
  for (int i = 0; i < 3600; ++i) r.frameSeconds.push_back((167 + (i * 5 % 7) - 3) / 10000.0f);
  const std::string bytes = EncodeReplay(r);
  // One byte a frame plus 200 for everything else; plain four-byte floats would take 14400.
  EXPECT_LT(bytes.size(), 3600u + 200u);
  Replay read;
  std::string error;
  ASSERT_TRUE(DecodeReplay(bytes, read, error)) << error;
  ExpectSame(r, read);
}

TEST(ReplayFile, EveryFlippedBitAndEveryCutIsRefusedWithNothingRead) {
  const std::string bytes = EncodeReplay(Sample());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string damaged = bytes;
      damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
      Replay out;
      // A marker that differs from the sample's seed, so a decoder that filled in anything before
      // refusing would overwrite it.
      out.seed = 99;
      std::string error;
      ASSERT_FALSE(DecodeReplay(damaged, out, error)) << "byte " << i << " bit " << bit;
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(out.seed, 99) << "a refused file left something read";
    }
  }
  // The cuts leave nothing, less than the 14 bytes before the version, half the file, and all but
  // the last byte.
  for (std::size_t size : {std::size_t{0}, std::size_t{10}, bytes.size() / 2, bytes.size() - 1}) {
    Replay out;
    std::string error;
    EXPECT_FALSE(DecodeReplay(bytes.substr(0, size), out, error)) << size << " bytes";
  }
}

TEST(ReplayFile, RefusalsNameWhatIsWrong) {
  const std::string good = EncodeReplay(Sample());
  std::string otherVersion = good;
  // This leaves the checksum wrong too, yet the message must name the version, so the version has
  // to be looked at first.
  otherVersion[14] = 2;  // the version right after the magic line
  std::string damaged = good;
  // Flipping a bit is sure to change the byte, where writing a fixed value might match what is
  // there.
  damaged[good.size() / 2] = static_cast<char>(damaged[good.size() / 2] ^ 0x10);
  const struct {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"not a replay", "{\"frames\": []}", "not a replay file"},
      {"another format version", otherVersion, "format version 2; this build plays version 1"},
      {"damaged", damaged, "checksum does not match"},
  };
  for (const auto& c : cases) {
    Replay out;
    std::string error;
    EXPECT_FALSE(DecodeReplay(c.bytes, out, error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

TEST(ReplayFile, TheContentHashFollowsEveryFileAndItsName) {
  testsupport::TempDir dir;
  dir.Write("content/a.json", "{}");
  dir.Write("content/sub/b.json", "[1]");
  const std::string first = ContentHash(dir.File("content"));
  ASSERT_EQ(first.size(), 16u);
  EXPECT_EQ(ContentHash(dir.File("content")), first);
  // The new text is as long as the old one, so the hash has to follow the bytes and not just the
  // size.
  dir.Write("content/sub/b.json", "[2]");
  const std::string changed = ContentHash(dir.File("content"));
  EXPECT_NE(changed, first);
  // The rename keeps the bytes, so only the name can change the hash.
  std::filesystem::rename(dir.File("content/sub/b.json"), dir.File("content/sub/c.json"));
  EXPECT_NE(ContentHash(dir.File("content")), changed);
  EXPECT_EQ(ContentHash(dir.File("missing")), "");
}
