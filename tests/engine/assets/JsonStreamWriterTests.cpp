// The streaming record writer against the document writer: the same text for every field type,
// numbers and escapes, reading back through the record reader, and reuse of the caller's buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/JsonRecords.h"
#include "engine/assets/JsonStreamWriter.h"
#include "engine/core/Engine.h"

using engine::JsonRecords;
using engine::JsonStreamWriter;

namespace {

// The two enums differ in kind. Mood is scoped, signed and one byte wide with a negative value,
// while Plain is unscoped and holds 40000, which a signed 16-bit number cannot. A writer that lost
// the sign or narrowed the value would give other text than the document.
enum class Mood : std::int8_t { Sad = -3, Calm = 0, Glad = 7 };
enum Plain { PlainA = 1, PlainB = 40000 };

// Fields hands each member to the visitor by name and by non-const reference, so one list serves
// both writing and reading. Its order is the order in which a visitor meets the fields.
struct Leaf {
  int id = 0;
  std::string label;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("label", label);
  }
};

// Like the serializable dictionary, it fills its stored list only when asked to store.
struct Prepared {
  // Not passed to the visitor, so it steers the hook without appearing in the text.
  int source = 0;
  std::vector<int> stored;
  // Fills stored with source copies of source, so 2 gives {2, 2}. Because assign replaces the old
  // content, storing the same record twice gives the same list. source must not be negative: the
  // cast would turn it into a huge length.
  void OnBeforeStore() { stored.assign(static_cast<std::size_t>(source), source); }
  template <class V>
  void Fields(V& v) {
    v("stored", stored);
  }
};

// Its Fields never calls the visitor, so the writers have to open and close a record with nothing
// between.
struct Empty {
  template <class V>
  void Fields(V&) {}
};

// The defaults sit at the limits of their types or at values whose text is easy to get wrong, so a
// default-constructed record is already a full test case. A new field type needs a member here and
// a line in Fields, or the comparison never sees it.
struct Everything {
  bool yes = true;
  bool no = false;
  std::int8_t small = -128;
  std::uint8_t byte = 255;
  std::int16_t shortValue = -32768;
  std::uint16_t ushortValue = 65535;
  // Written as a subtraction because 2147483648 does not fit in an int, so the minimum cannot be
  // spelled as a negated int literal.
  int integer = -2147483647 - 1;
  unsigned unsignedValue = 4294967295u;
  std::int64_t wide = std::numeric_limits<std::int64_t>::min();
  std::int64_t count = std::numeric_limits<std::int64_t>::max();
  std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();
  Mood mood = Mood::Sad;
  Plain plain = PlainB;
  // Widened to double, 0.1f is 0.10000000149011612, so a writer printing the float's own shortest
  // digits would differ from one that widens first.
  float ratio = 0.1f;
  float whole = 3.0f;
  double precise = 1.0 / 3.0;
  double tiny = 1e-7;
  double big = 1e21;
  std::string text = "plain \"quoted\" \\ back\nline";
  std::string empty;
  engine::Vec2 v2{1.5f, -2.0f};
  engine::Vec3 v3{0.0f, 0.25f, 1e-6f};
  engine::Quat q{0.0f, 0.70710677f, 0.0f, 0.70710677f};
  engine::Color color{1.0f, 0.5f, 0.2f, 0.0f};
  std::vector<int> numbers{1, -2, 3};
  std::vector<int> none;
  std::vector<std::string> words{"a", "", "\t"};
  std::vector<Leaf> leaves{{1, "one"}, {2, "two"}};
  // The second row is empty, which puts an empty list inside a list as well as at the top level,
  // where none covers it.
  std::vector<std::vector<float>> grid{{1.0f, 2.5f}, {}};
  std::vector<engine::Vec3> path{{1.0f, 2.0f, 3.0f}};
  Leaf leaf{9, "nine"};
  Empty nothing;
  Prepared prepared{2, {}};
  // Stays unset in both records of the test, while setRef is pointed at a live object in one of
  // them.
  engine::Ref<engine::Object> unsetRef;
  engine::Ref<engine::Object> setRef;
  // The FixedArgument members hold nothing, a bool, an int, a float, a string and a reference in
  // turn, so each kind of argument goes through both writers.
  engine::FixedArgument noArgument;
  engine::FixedArgument boolArgument{true};
  engine::FixedArgument intArgument{-5};
  engine::FixedArgument floatArgument{0.3f};
  engine::FixedArgument stringArgument{std::string("go")};
  engine::FixedArgument refArgument;
  engine::EditorEvent<> event;

  template <class V>
  void Fields(V& v) {
    v("yes", yes);
    v("no", no);
    v("small", small);
    v("byte", byte);
    v("shortValue", shortValue);
    v("ushortValue", ushortValue);
    v("integer", integer);
    v("unsignedValue", unsignedValue);
    v("wide", wide);
    v("count", count);
    v("huge", huge);
    v("mood", mood);
    v("plain", plain);
    v("ratio", ratio);
    v("whole", whole);
    v("precise", precise);
    v("tiny", tiny);
    v("big", big);
    v("text", text);
    v("empty", empty);
    v("v2", v2);
    v("v3", v3);
    v("q", q);
    v("color", color);
    v("numbers", numbers);
    v("none", none);
    v("words", words);
    v("leaves", leaves);
    v("grid", grid);
    v("path", path);
    v("leaf", leaf);
    v("nothing", nothing);
    v("prepared", prepared);
    v("unsetRef", unsetRef);
    v("setRef", setRef);
    v("noArgument", noArgument);
    v("boolArgument", boolArgument);
    v("intArgument", intArgument);
    v("floatArgument", floatArgument);
    v("stringArgument", stringArgument);
    v("refArgument", refArgument);
    v("event", event);
  }
};

// A record shaped like the game's saved record: counted items in a dictionary, two switches.
struct Player {
  // Keys and values are parallel lists: the entry at one index of keys belongs to the same index
  // of values, so both need equal lengths.
  std::vector<Leaf> keys;
  std::vector<std::int64_t> values;
  bool vibrationEnabled = true;
  bool audioEnabled = true;
  template <class V>
  void Fields(V& v) {
    v("keys", keys);
    v("values", values);
    v("vibrationEnabled", vibrationEnabled);
    v("audioEnabled", audioEnabled);
  }
};

// Takes the record by non-const reference because Fields and the store hook are non-const. A
// failed write is reported with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the caller then still gets whatever text is in out.
template <class T>
std::string Streamed(T& record) {
  std::string out;
  std::string error;
  EXPECT_TRUE(JsonStreamWriter::Write(record, out, &error)) << error;
  return out;
}

// The writers take records, not bare values, so a single double needs a record around it.
// StringHolder does the same for text.
struct DoubleHolder {
  double value = 0;
  template <class V>
  void Fields(V& v) {
    v("value", value);
  }
};

struct StringHolder {
  std::string value;
  template <class V>
  void Fields(V& v) {
    v("value", value);
  }
};

}  // namespace

TEST(JsonStreamWriter, WritesEveryFieldTypeExactlyAsTheDocumentWriter) {
  // The references below need a live object to point at, and the engine's scene owns it. The
  // engine therefore has to outlive the comparisons.
  engine::Engine engine;
  engine::GameObject& target = engine.scene().CreateGameObject("target");
  Everything full;
  full.setRef = engine::Ref<engine::Object>(&target);
  full.refArgument.value = engine::Ref<engine::Object>(&target);
  full.event.persistent.calls.push_back({engine::Ref<engine::Object>(&target), "Go", engine::FixedArgument{2}});
  Everything defaults;
  Player player;
  player.keys = {{11, ""}, {10, ""}, {0, ""}};
  player.values = {3, 12, 250};
  player.vibrationEnabled = false;
  Player firstStart;
  Empty empty;
  // Holds a two-byte, a four-byte and a three-byte UTF-8 character, in that order.
  Leaf unicode{1, "caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC"};

  struct Case {
    const char* name;
    std::string streamed;
    std::string document;
  };
  // Braced initializers run left to right, so Streamed(full) meets a record whose prepared.stored
  // is still empty. If the streaming writer skipped the store hook, its list would be empty where
  // the document has [2,2], and the first case would fail.
  const Case cases[] = {
      {"every field type, refs and listeners set", Streamed(full), JsonRecords::ToJson(full)},
      {"every field type, refs unset", Streamed(defaults), JsonRecords::ToJson(defaults)},
      {"a stored player", Streamed(player), JsonRecords::ToJson(player)},
      {"a first start", Streamed(firstStart), JsonRecords::ToJson(firstStart)},
      {"an empty record", Streamed(empty), JsonRecords::ToJson(empty)},
      {"multi-byte text", Streamed(unicode), JsonRecords::ToJson(unicode)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.streamed, c.document) << c.name;
  EXPECT_EQ(full.prepared.stored, (std::vector<int>{2, 2})) << "the store hook runs before the fields are read";
}

TEST(JsonStreamWriter, StreamedTextReadsBackIntoTheSameRecord) {
  Player player;
  player.keys = {{11, "a\"b"}, {0, "\x01"}};
  // The largest 64-bit integer has no exact double, so it comes back intact only if the number is
  // never passed through floating point.
  player.values = {std::numeric_limits<std::int64_t>::max(), -1};
  player.audioEnabled = false;
  // Both switches default to true, so the false expected for audioEnabled can only have come from
  // the text.
  Player read;
  std::string error;
  ASSERT_TRUE(JsonRecords::FromJson(Streamed(player), read, error)) << error;
  // ASSERT, because the next lines index the list and would read past its end if it were shorter.
  ASSERT_EQ(read.keys.size(), 2u);
  EXPECT_EQ(read.keys[0].label, "a\"b");
  EXPECT_EQ(read.keys[1].label, "\x01");
  EXPECT_EQ(read.values, player.values);
  EXPECT_TRUE(read.vibrationEnabled);
  EXPECT_FALSE(read.audioEnabled);
}

// Each case sits at or next to a change of form in the dump: plain decimals, whole numbers
// with ".0", leading zeros and exponents on both sides, the extremes, non-finite values.
TEST(JsonStreamWriter, DoublesMatchTheDocumentTextAtEveryChangeOfForm) {
  // The neighbours straddle the points where the form changes: 0.0001 and 999999999999999.0 stay
  // plain, while 1e-05 and 1e+15 take an exponent. 5e-324 is the smallest positive double. JSON
  // has no infinity or NaN, and the document writes null for them.
  const double cases[] = {0.0,
                          -0.0,
                          1.0,
                          -1.0,
                          0.1,
                          -2.5,
                          static_cast<double>(0.1f),
                          static_cast<double>(1e-6f),
                          1.0 / 3.0,
                          123.456,
                          1e-4,
                          1.5e-5,
                          1e-5,
                          9.99e-6,
                          123456789012345.0,
                          999999999999999.0,
                          1e15,
                          1.5e15,
                          1e16,
                          1e21,
                          1.7976931348623157e308,
                          2.2250738585072014e-308,
                          5e-324,
                          1e100,
                          -1e-100,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (const double value : cases) {
    DoubleHolder holder{value};
    // Compares texts rather than numbers, which tells -0.0 from 0.0 and works for NaN, which is
    // not equal to itself.
    EXPECT_EQ(Streamed(holder), JsonRecords::ToJson(holder)) << "value " << value;
  }
}

// Both texts are the shortest that read back exactly, but the document's digit search is not
// always the shortest, so on rare values the two can differ in their last digits: then both
// must still read back to the same double.
TEST(JsonStreamWriter, RandomDoublesReadBackToTheSameValueAsTheDocumentText) {
  // The seed is fixed and the standard defines this generator's sequence, so each run tests the
  // same values and a failure can be repeated.
  std::mt19937_64 random(12345);
  int differentTexts = 0;
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = random();
    double value = 0;
    // Random bits taken as a double spread over the whole exponent range, where a uniform
    // distribution would give mostly large numbers. memcpy is the defined way to reinterpret them.
    std::memcpy(&value, &bits, sizeof(value));
    // Bit patterns with the highest exponent are infinities or NaN, which could not pass the
    // read-back comparison.
    if (!std::isfinite(value)) continue;
    // Even rounds are cut below one million and rounded to float, so they look like widened float
    // fields. For example 1234567.891 becomes 234567.891 and then 234567.890625.
    if (i % 2 == 0) value = static_cast<double>(static_cast<float>(std::fmod(value, 1e6)));
    std::string streamed;
    JsonStreamWriter::AppendDouble(streamed, value);
    const std::string document = nlohmann::json(value).dump();
    if (streamed == document) continue;
    ++differentTexts;
    EXPECT_EQ(nlohmann::json::parse(streamed).get<double>(), value) << streamed << " vs " << document;
    EXPECT_EQ(nlohmann::json::parse(document).get<double>(), value) << streamed << " vs " << document;
  }
  // Puts the number of differing texts in the test report without making it a condition for
  // passing.
  RecordProperty("different_texts", differentTexts);
}

TEST(JsonStreamWriter, StringsAreEscapedAsTheDocumentEscapesThem) {
  std::string everyControl;
  for (int c = 0; c < 0x20; ++c) everyControl.push_back(static_cast<char>(c));
  // The case with a zero byte passes its length, 8, because the constructor would otherwise stop
  // at the zero. The slash and 0x7f are there because JSON does not require them to be escaped.
  const std::string cases[] = {
      "",
      "plain",
      "\"quoted\"",
      "back\\slash",
      "slash / stays",
      everyControl,
      std::string("nul\0byte", 8),
      "\x7f delete stays",
      "two bytes \xC3\xA9, three \xE2\x82\xAC, four \xF0\x9F\x98\x80",
      "\xF4\x8F\xBF\xBF last code point",
  };
  for (const std::string& text : cases) {
    StringHolder holder{text};
    EXPECT_EQ(Streamed(holder), JsonRecords::ToJson(holder)) << "text of " << text.size() << " bytes";
  }
}

TEST(JsonStreamWriter, InvalidUtf8IsRefusedLikeTheDocumentRefusesIt) {
  // C0 AF and E0 80 AF are longer spellings of the slash, 2F. ED A0 80 would be U+D800, a
  // surrogate, and F4 90 80 80 would be U+110000, one past the last code point.
  const std::string cases[] = {
      "lone \x80 continuation",      "cut off \xC3",           "overlong \xC0\xAF",
      "overlong three \xE0\x80\xAF", "surrogate \xED\xA0\x80", "past the end \xF4\x90\x80\x80",
      "bad second \xE2\x28\xA1",     "never a lead \xFF",
  };
  for (const std::string& text : cases) {
    StringHolder holder{text};
    std::string out;
    std::string error;
    // The two writers refuse in different ways: this one returns false with a message, the
    // document writer throws.
    EXPECT_FALSE(JsonStreamWriter::Write(holder, out, &error)) << text;
    EXPECT_NE(error.find("invalid UTF-8"), std::string::npos) << error;
    EXPECT_THROW(JsonRecords::ToJson(holder), nlohmann::json::exception) << text;
  }
}

TEST(JsonStreamWriter, ReplacesTheBufferContentAndKeepsItsStorage) {
  Player big;
  // Fifty entries make the text far too long for a string's built-in short buffer. There, data()
  // would point into the string object and stay the same whatever the writer did.
  big.keys.assign(50, Leaf{1, "some label"});
  big.values.assign(50, 123456789);
  Player small;
  std::string out = "left over from before";
  ASSERT_TRUE(JsonStreamWriter::Write(big, out));
  EXPECT_EQ(out, JsonRecords::ToJson(big));
  // Taken after the large text has been written, so the buffer is known to hold that size. The
  // small write in between must not shrink it.
  const char* storage = out.data();
  const std::size_t capacity = out.capacity();

  ASSERT_TRUE(JsonStreamWriter::Write(small, out));
  EXPECT_EQ(out, JsonRecords::ToJson(small));
  ASSERT_TRUE(JsonStreamWriter::Write(big, out));
  EXPECT_EQ(out, JsonRecords::ToJson(big));
  EXPECT_EQ(out.data(), storage) << "a buffer large enough is reused, not reallocated";
  EXPECT_EQ(out.capacity(), capacity);
}
