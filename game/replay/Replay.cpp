// Packing and unpacking replays, and the content hash they are checked against.
#include "game/replay/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "toolkit/persistence/SaveChecksums.h"

namespace {

// A float's bits as a whole number and back (std::bit_cast, which the browser build's standard
// library lacks).
template <class To, class From>
To BitCast(const From& from) {
  // The copy below writes sizeof(To) bytes, so unequal sizes would read past the source or leave
  // part of it out. Copying bytes also avoids the undefined behaviour of reading a float through
  // an integer pointer.
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

constexpr char kMagic[] = "RUNNER REPLAY\n";
// Leaves out the literal's closing zero, which is not written to the file.
constexpr std::size_t kMagicSize = sizeof kMagic - 1;

// Frame steps: one byte a frame in a window run, whose steps are whole ticks of 0.1 ms close to
// the one before; runs of equal steps (every headless frame) take a byte for up to 64.
constexpr double kTicksPerSecond = 10000.0;
constexpr std::uint8_t kSmallDeltaEnd = 0x40;  // 0x00..0x3f: zigzag tick delta 0..63
constexpr std::uint8_t kRepeatEnd = 0x80;      // 0x40..0x7f: the step again, 1..64 times
constexpr std::uint8_t kRawStep = 0x80;        // a float's bits follow
constexpr std::uint8_t kDeltaStep = 0x81;      // a zigzag tick delta follows
constexpr std::uint8_t kLongRepeat = 0x82;     // a repeat count follows

// Touch flags: the phase in the low bits; positions in 1/16 pixel from the touch before when they
// are whole sixteenths (script and built-in touches), else a float's bits each.
constexpr std::uint8_t kPhaseMask = 0x07;
constexpr std::uint8_t kSixteenths = 0x08;

// Folds the sign into the lowest bit so that small steps either way stay small numbers: 0, -1, 1,
// -2 become 0, 1, 2, 3. A plain cast would make -1 a ten-byte varint.
std::uint64_t ZigZag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t UnZigZag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
// Zero still takes one byte.
void PutVarint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}
// Shifting fixes the order as lowest byte first on any machine; U32 and ReadU32At rely on it.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutFloat(std::string& out, float f) { PutU32(out, BitCast<std::uint32_t>(f)); }
void PutString(std::string& out, const std::string& s) {
  PutVarint(out, s.size());
  out += s;
}

/// Reads what the writer put, failing (once, for good) on anything out of bounds.
class Reader {
 public:
  // Keeps a reference, so the string must outlive the reader. The end is exclusive and lets the
  // caller fence off trailing bytes.
  Reader(const std::string& bytes, std::size_t begin, std::size_t end) : bytes_(bytes), at_(begin), end_(end) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return at_ >= end_; }
  std::uint8_t Byte() {
    // A failed read yields 0 and leaves the position alone, so callers may read several fields and
    // test ok() once afterwards.
    if (!ok_ || at_ >= end_) return Fail(), 0;
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  std::uint64_t Varint() {
    std::uint64_t v = 0;
    // Shifts 0 to 63 allow ten bytes, enough for 64 bits; a tenth byte that still asks for more is
    // a failure. Past the end, Byte gives 0, which has no continuation bit and ends the loop.
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = Byte();
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    return Fail(), 0;
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return v;
  }
  float Float() { return BitCast<float>(U32()); }
  std::string String() {
    const std::uint64_t n = Varint();
    // Compares against the bytes left, since at_ + n could wrap round for a huge n and pass the
    // test.
    if (!ok_ || n > end_ - at_) return Fail(), std::string();
    std::string s = bytes_.substr(at_, n);
    at_ += n;
    return s;
  }
  void Fail() { ok_ = false; }

 private:
  const std::string& bytes_;
  std::size_t at_, end_;
  bool ok_ = true;
};

/// The step as whole ticks when it is exactly one (what a recorded window frame is).
bool AsTicks(float seconds, std::int64_t& ticks) {
  // The upper bound keeps the tick count within 1e10, well inside what llround can return. Steps
  // refused here are stored as raw bits.
  if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e6f) return false;
  ticks = std::llround(static_cast<double>(seconds) * kTicksPerSecond);
  // Uses the same arithmetic as FromTicks, so a step is accepted only if decoding gives an equal
  // float: 0.0167f is 167 ticks, while 1/60 rounds to 167 too but does not come back equal.
  return static_cast<float>(static_cast<double>(ticks) / kTicksPerSecond) == seconds;
}
float FromTicks(std::int64_t ticks) { return static_cast<float>(static_cast<double>(ticks) / kTicksPerSecond); }

// The same round trip for pixels: 100.5 gives 1608, while 0.1 rounds to 2, comes back as 0.125 and
// is refused.
bool AsSixteenths(float v, std::int64_t& out) {
  if (!std::isfinite(v) || std::fabs(v) > 1e7f) return false;
  out = std::llround(static_cast<double>(v) * 16.0);
  return static_cast<float>(static_cast<double>(out) / 16.0) == v;
}

// Writes the count, then one code per step or run. previous, previousTicks and previousIsTicks
// must change exactly as they do in DecodeFrames, or every later delta would be taken from the
// wrong base.
void EncodeFrames(const std::vector<float>& frames, std::string& out) {
  PutVarint(out, frames.size());
  float previous = 0;
  std::int64_t previousTicks = 0;
  bool previousIsTicks = true;  // the stream starts from a step of 0 ticks
  std::size_t i = 0;
  while (i < frames.size()) {
    const float step = frames[i];
    // Bits are compared, not values, so a NaN can repeat and -0 does not pass for 0. The first
    // frame can't be a repeat, because the decoder refuses one with nothing before it.
    if (BitCast<std::uint32_t>(step) == BitCast<std::uint32_t>(previous) && i > 0) {
      std::size_t run = 1;
      while (i + run < frames.size() && BitCast<std::uint32_t>(frames[i + run]) == BitCast<std::uint32_t>(previous))
        ++run;
      // A run of 64 gives 0x7f, the last short code; 65 would collide with kRawStep, so it is
      // written as 0x82 0x41.
      if (run <= 64) {
        out.push_back(static_cast<char>(kSmallDeltaEnd + run - 1));
      } else {
        out.push_back(static_cast<char>(kLongRepeat));
        PutVarint(out, run);
      }
      i += run;
      continue;
    }
    std::int64_t ticks = 0;
    if (previousIsTicks && AsTicks(step, ticks)) {
      // Steps of 0.0167, 0.0167, 0.0167 and 0.0168 s start with 167 ticks, zigzag 334, written
      // 0x81 0xCE 0x02. The two repeats become 0x41 and the last step, one tick up, becomes 0x02.
      const std::uint64_t delta = ZigZag(ticks - previousTicks);
      // One byte covers changes from -32 to 31 ticks, that is from -3.2 to 3.1 ms.
      if (delta < kSmallDeltaEnd) {
        out.push_back(static_cast<char>(delta));
      } else {
        out.push_back(static_cast<char>(kDeltaStep));
        PutVarint(out, delta);
      }
      previousTicks = ticks;
    } else {
      out.push_back(static_cast<char>(kRawStep));
      PutFloat(out, step);
      // A raw step that happens to be whole ticks becomes the new base, so after an odd step the
      // stream pays for one more raw step and then returns to deltas.
      previousIsTicks = AsTicks(step, previousTicks);
    }
    previous = step;
    ++i;
  }
}

bool DecodeFrames(Reader& in, std::vector<float>& frames) {
  const std::uint64_t count = in.Varint();
  // Every frame takes at least one byte unless repeated: a count no file could hold is damage.
  if (!in.ok() || count > (std::uint64_t{1} << 40)) return false;
  float previous = 0;
  std::int64_t previousTicks = 0;
  bool previousIsTicks = true;
  while (in.ok() && frames.size() < count) {
    const std::uint8_t op = in.Byte();
    std::uint64_t repeat = 0;
    if (op < kSmallDeltaEnd || op == kDeltaStep) {
      // A delta needs a base in ticks, which a raw step off the tick grid does not leave; the
      // encoder writes none there.
      if (!previousIsTicks) return false;
      const std::uint64_t delta = op == kDeltaStep ? in.Varint() : op;
      previousTicks += UnZigZag(delta);
      previous = FromTicks(previousTicks);
      frames.push_back(previous);
    } else if (op < kRepeatEnd || op == kLongRepeat) {
      repeat = op == kLongRepeat ? in.Varint() : static_cast<std::uint64_t>(op - kSmallDeltaEnd + 1);
      // Subtracting is sound because the loop keeps frames.size() below count, and it stops a run
      // from filling more than the declared total.
      if (frames.empty() || repeat > count - frames.size()) return false;
      frames.insert(frames.end(), repeat, previous);
    } else if (op == kRawStep) {
      previous = in.Float();
      // Repeats the encoder's own test on the same bits, so both sides agree on whether the next
      // step may be a delta.
      previousIsTicks = AsTicks(previous, previousTicks);
      frames.push_back(previous);
    } else {
      return false;
    }
  }
  return in.ok() && frames.size() == count;
}

// An event's first byte after its stamp: what it is, and for a touch its phase and whether its
// position is in whole sixteenths of a pixel.
constexpr std::uint8_t kTapByte = 0x01;
constexpr std::uint8_t kStartByte = 0x02;
constexpr std::uint8_t kFocusLostByte = 0x03;
constexpr std::uint8_t kFocusGainedByte = 0x04;
constexpr std::uint8_t kKeyByte = 0x05;
constexpr std::uint8_t kTouchByte = 0x10;  // 0x10..0x1f: | phase | kSixteenths

// Writes each event as the distance in passes from the one before, a kind byte and that kind's
// fields. The position base is shared by all fingers and is left alone by keys, taps, starts and
// focus changes.
void EncodeEvents(const std::vector<ReplayEvent>& events, std::string& out) {
  PutVarint(out, events.size());
  std::int64_t stamp = 0;
  engine::Vec2 last;
  for (const ReplayEvent& e : events) {
    // Stamps must not decrease: a negative difference would wrap to a huge number, which
    // DecodeEvents refuses.
    PutVarint(out, static_cast<std::uint64_t>(e.stamp - stamp));
    stamp = e.stamp;
    switch (e.kind) {
      case ReplayEvent::Kind::Input:
        if (e.input.kind == engine::InputEvent::Kind::Key) {
          out.push_back(static_cast<char>(kKeyByte));
          out.push_back(static_cast<char>(e.input.key));
          out.push_back(static_cast<char>(e.input.down ? 1 : 0));
          break;
        }
        {
          std::int64_t x = 0, y = 0, lastX = 0, lastY = 0;
          // The previous position must be in sixteenths too, as it is the base of the difference.
          // Moving x from 10 to 10.5 is 160 to 168, zigzag 16, a single byte instead of four.
          const bool sixteenths = AsSixteenths(e.input.position.x, x) && AsSixteenths(e.input.position.y, y) &&
                                  AsSixteenths(last.x, lastX) && AsSixteenths(last.y, lastY);
          out.push_back(static_cast<char>(kTouchByte | static_cast<std::uint8_t>(e.input.phase) |
                                          (sixteenths ? kSixteenths : 0)));
          PutVarint(out, ZigZag(e.input.fingerId));
          if (sixteenths) {
            PutVarint(out, ZigZag(x - lastX));
            PutVarint(out, ZigZag(y - lastY));
          } else {
            PutFloat(out, e.input.position.x);
            PutFloat(out, e.input.position.y);
          }
          // Updated after raw positions as well, since the decoder does the same; the next touch
          // may then have to be raw too.
          last = e.input.position;
        }
        break;
      case ReplayEvent::Kind::Tap:
        out.push_back(static_cast<char>(kTapByte));
        PutString(out, e.path);
        break;
      case ReplayEvent::Kind::Start:
        out.push_back(static_cast<char>(kStartByte));
        break;
      case ReplayEvent::Kind::Focus:
        out.push_back(static_cast<char>(e.focused ? kFocusGainedByte : kFocusLostByte));
        break;
    }
  }
}

// Mirrors EncodeEvents, including its running stamp and last position. Nothing is reserved from
// the count, so the list grows only as events are read and a false count stops when the bytes run
// out.
bool DecodeEvents(Reader& in, std::vector<ReplayEvent>& events) {
  const std::uint64_t count = in.Varint();
  if (!in.ok() || count > (std::uint64_t{1} << 32)) return false;
  std::int64_t stamp = 0;
  engine::Vec2 last;
  for (std::uint64_t i = 0; i < count && in.ok(); ++i) {
    ReplayEvent e;
    const std::uint64_t step = in.Varint();
    // Bounds each step before it is added to the signed stamp.
    if (step > (std::uint64_t{1} << 40)) return false;
    stamp += static_cast<std::int64_t>(step);
    e.stamp = stamp;
    const std::uint8_t kind = in.Byte();
    // The high half alone marks a touch; the low half holds the phase and the position flag.
    if ((kind & 0xf0) == kTouchByte) {
      e.kind = ReplayEvent::Kind::Input;
      e.input.kind = engine::InputEvent::Kind::Touch;
      const std::uint8_t phase = kind & kPhaseMask;
      // Three bits can hold values beyond the enum, so the range is checked before the cast.
      // Stationary is refused as well, though it is a real phase.
      if (phase > static_cast<std::uint8_t>(engine::TouchPhase::Canceled) ||
          phase == static_cast<std::uint8_t>(engine::TouchPhase::Stationary))
        return false;
      e.input.phase = static_cast<engine::TouchPhase>(phase);
      e.input.fingerId = UnZigZag(in.Varint());
      if (kind & kSixteenths) {
        std::int64_t lastX = 0, lastY = 0;
        if (!AsSixteenths(last.x, lastX) || !AsSixteenths(last.y, lastY)) return false;
        // Two statements fix the order, x then y, as written; reads placed in one call's arguments
        // could run in either order.
        const std::int64_t x = lastX + UnZigZag(in.Varint());
        const std::int64_t y = lastY + UnZigZag(in.Varint());
        e.input.position = {static_cast<float>(static_cast<double>(x) / 16.0),
                            static_cast<float>(static_cast<double>(y) / 16.0)};
      } else {
        e.input.position.x = in.Float();
        e.input.position.y = in.Float();
      }
      last = e.input.position;
      events.push_back(std::move(e));
      // The event has been moved from and added, so it must not reach the shared push_back below.
      continue;
    }
    switch (kind) {
      case kKeyByte: {
        e.kind = ReplayEvent::Kind::Input;
        e.input.kind = engine::InputEvent::Kind::Key;
        const std::uint8_t key = in.Byte();
        if (key == 0 || key > static_cast<std::uint8_t>(engine::KeyCode::RightArrow)) return false;
        e.input.key = static_cast<engine::KeyCode>(key);
        e.input.down = in.Byte() != 0;
        break;
      }
      case kTapByte:
        e.kind = ReplayEvent::Kind::Tap;
        e.path = in.String();
        break;
      case kStartByte:
        e.kind = ReplayEvent::Kind::Start;
        break;
      case kFocusLostByte:
      case kFocusGainedByte:
        e.kind = ReplayEvent::Kind::Focus;
        e.focused = kind == kFocusGainedByte;
        break;
      // An unknown kind has an unknown length, so it can't be skipped to find the next event.
      default:
        return false;
    }
    events.push_back(std::move(e));
  }
  // A path or number cut short still adds its event; ok() is what turns the whole result down.
  return in.ok() && events.size() == count;
}

// The caller must make sure four bytes exist at this offset. The cast to an unsigned byte comes
// first so that a char above 0x7f does not spread its sign over the higher bits.
std::uint32_t ReadU32At(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
  return v;
}

}  // namespace

// Apart from kind and stamp, only what belongs to the kind counts, so a leftover path on a focus
// event makes no difference.
bool ReplayEvent::operator==(const ReplayEvent& o) const {
  if (kind != o.kind || stamp != o.stamp) return false;
  switch (kind) {
    case Kind::Input:
      return input.kind == o.input.kind && input.phase == o.input.phase && input.position == o.input.position &&
             input.fingerId == o.input.fingerId && input.key == o.input.key && input.down == o.input.down;
    case Kind::Tap:
      return path == o.path;
    case Kind::Focus:
      return focused == o.focused;
    case Kind::Start:
      return true;
  }
  return false;
}

std::string EncodeReplay(const Replay& replay) {
  // The ordered type keeps keys in the order they are set, so equal replays encode to equal bytes.
  nlohmann::ordered_json header;
  header["build"] = replay.build;
  header["content"] = replay.contentHash;
  header["seed"] = replay.seed;
  header["start"] = replay.start;
  std::string out(kMagic, kMagicSize);
  PutU32(out, replay.formatVersion);
  PutString(out, header.dump());
  EncodeFrames(replay.frameSeconds, out);
  EncodeEvents(replay.events, out);
  // The checksum is computed before PutU32 appends to the string, so it covers everything from the
  // magic line on but not itself.
  PutU32(out, TAMRIK::PellorToolkit::SaveChecksums::Crc32(out));
  return out;
}

bool DecodeReplay(const std::string& bytes, Replay& out, std::string& error) {
  // The 8 is four bytes of version and four of checksum, which keeps both fixed-place reads below
  // in bounds.
  if (bytes.size() < kMagicSize + 8 || bytes.compare(0, kMagicSize, kMagic) != 0) {
    error = "not a replay file (it does not start as one)";
    return false;
  }
  // The version comes before the checksum: another format may lay out the rest differently.
  const std::uint32_t version = ReadU32At(bytes, kMagicSize);
  if (version != Replay::kFormatVersion) {
    error = "the replay is of format version " + std::to_string(version) + "; this build plays version " +
            std::to_string(Replay::kFormatVersion);
    return false;
  }
  const std::size_t body = bytes.size() - 4;
  if (TAMRIK::PellorToolkit::SaveChecksums::Crc32(std::string_view(bytes).substr(0, body)) != ReadU32At(bytes, body)) {
    error = "the replay is damaged: its checksum does not match its contents";
    return false;
  }
  Replay read;
  // Starts after the version and ends before the checksum, so no field can run into the checksum.
  Reader in(bytes, kMagicSize + 4, body);
  const std::string headerText = in.String();
  try {
    const nlohmann::ordered_json header = nlohmann::ordered_json::parse(headerText);
    read.build = header.at("build").get<std::string>();
    read.contentHash = header.at("content").get<std::string>();
    read.seed = header.at("seed").get<int>();
    read.start = header.at("start");
    // Thrown to the handler below so that a wrong start fails like a missing or mistyped key.
    if (!read.start.is_object()) throw std::runtime_error("start is not an object");
  } catch (const std::exception& e) {
    error = std::string("the replay's header does not read: ") + e.what();
    return false;
  }
  // Frames must be read before events, as they lie in that order. Bytes left over after the last
  // event count as damage as well.
  if (!in.ok() || !DecodeFrames(in, read.frameSeconds) || !DecodeEvents(in, read.events) || !in.AtEnd()) {
    error = "the replay's frames or events do not read";
    return false;
  }
  // Reached only when every part has read, so a failure leaves the caller's replay as it was.
  out = std::move(read);
  return true;
}

std::string ContentHash(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> files;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), folder, ec).generic_string());
  if (ec) return {};
  // Directory order is unspecified, and the hash depends on order; sorting makes the same files
  // give the same result.
  std::sort(files.begin(), files.end());
  // FNV-1a over each path and its bytes: a cheap hash that any change of a file shows in.
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](const char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      h ^= static_cast<std::uint8_t>(data[i]);
      h *= 1099511628211ull;
    }
  };
  std::string bytes;
  for (const std::string& name : files) {
    std::ifstream in(fs::path(folder) / name, std::ios::binary);
    if (!in) return {};
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The extra byte is the closing zero, which marks where the name stops. With the size mixed in
    // before the contents, bytes moved between a name and its file, or from one file to the next,
    // feed the hash a different sequence.
    mix(name.c_str(), name.size() + 1);
    const std::string size = std::to_string(bytes.size());
    mix(size.c_str(), size.size() + 1);
    mix(bytes.data(), bytes.size());
  }
  // Sixteen digits and the closing zero; the zero padding keeps the length fixed for small values.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}
