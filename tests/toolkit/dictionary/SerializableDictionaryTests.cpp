// Tests of the serializable dictionary: first-insertion order through every map operation,
// the two stored lists and their JSON form, and the errors of a bad stored form.
#include <gtest/gtest.h>

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "toolkit/SerializableDictionary.h"

namespace {

using TAMRIK::PellorToolkit::SerializableDictionary;

// Copies the pairs out in iteration order. Vectors compare position by position, so one EXPECT_EQ
// on the result checks the keys, the values and their order together.
template <class K, class V>
std::vector<std::pair<K, V>> Entries(const SerializableDictionary<K, V>& dict) {
  std::vector<std::pair<K, V>> entries;
  for (const auto& [key, value] : dict) entries.emplace_back(key, value);
  return entries;
}

// Stands in for the engine's JSON writer and loader: the stored lists go to and from the
// fields named by Fields.
template <class K, class V>
nlohmann::json Store(SerializableDictionary<K, V>& dict) {
  // The hook must run before the fields are read: the tests fill the map through its map
  // operations, and this call is the dictionary's chance to bring the stored lists up to date.
  dict.OnBeforeStore();
  nlohmann::json out = nlohmann::json::object();
  // The visitor takes each field by const reference and relies on the JSON library's own
  // conversion, so keys and values must be types that library can write.
  auto visit = [&out](std::string_view name, const auto& field) { out[std::string(name)] = field; };
  dict.Fields(visit);
  return out;
}

// Mirror of Store. The fields are overwritten first, and OnAfterLoad then turns the two lists back
// into entries, so complaints about mismatched or repeated keys come out of that last call. A
// field absent from the JSON throws earlier, from in.at, with the JSON library's own exception
// type, which is not a std::runtime_error and so cannot pass for the dictionary's error.
template <class K, class V>
void Load(SerializableDictionary<K, V>& dict, const nlohmann::json& in) {
  auto visit = [&in](std::string_view name, auto& field) {
    // decltype(field) is a reference type here, while get needs the plain type to build, hence the
    // remove_cvref_t.
    field = in.at(std::string(name)).template get<std::remove_cvref_t<decltype(field)>>();
  };
  dict.Fields(visit);
  dict.OnAfterLoad();
}

using StringToInt = SerializableDictionary<std::string, int>;
using Pairs = std::vector<std::pair<std::string, int>>;

TEST(SerializableDictionary, EnumeratesInOrderOfFirstInsertion) {
  StringToInt dict;
  std::vector<std::string> order;
  // Enough keys that a plain hash map would not keep them in order.
  for (int i = 0; i < 200; ++i) {
    // 37 and 200 share no factor, so i * 37 % 200 takes each value from 0 to 199 once: k0, k37,
    // k74, k111, k148, k185, k22 and so on. That gives 200 distinct keys in an order that is not
    // sorted either.
    const std::string key = "k" + std::to_string((i * 37) % 200);
    order.push_back(key);
    dict[key] = i;
  }
  std::vector<std::string> seen;
  for (const auto& [key, value] : dict) seen.push_back(key);
  EXPECT_EQ(seen, order);
}

TEST(SerializableDictionary, AssignmentKeepsThePlaceAndEraseKeepsTheOthersInOrder) {
  StringToInt dict;
  dict["a"] = 1;
  dict["b"] = 2;
  dict["c"] = 3;
  dict["d"] = 4;
  // Overwrites through both routes, operator[] and insert_or_assign. Neither may move its key to
  // the end.
  dict["a"] = 10;
  dict.insert_or_assign("c", 30);
  EXPECT_EQ(Entries(dict), (Pairs{{"a", 10}, {"b", 2}, {"c", 30}, {"d", 4}}));
  EXPECT_EQ(dict.erase("b"), 1u);
  EXPECT_EQ(dict.erase("b"), 0u);
  EXPECT_EQ(Entries(dict), (Pairs{{"a", 10}, {"c", 30}, {"d", 4}}));
  dict["b"] = 5;  // back in, now at the end
  EXPECT_EQ(Entries(dict), (Pairs{{"a", 10}, {"c", 30}, {"d", 4}, {"b", 5}}));
  // Erasing by iterator returns the next entry in insertion order. The list is a, c, d, b at this
  // point, so the result is "c".
  auto next = dict.erase(dict.find("a"));
  EXPECT_EQ(next->first, "c");
  EXPECT_EQ(Entries(dict), (Pairs{{"c", 30}, {"d", 4}, {"b", 5}}));
}

TEST(SerializableDictionary, LookupsBehaveLikeAStandardMap) {
  StringToInt dict{{"a", 1}, {"b", 2}};
  EXPECT_TRUE(dict.contains("a"));
  EXPECT_FALSE(dict.contains("z"));
  EXPECT_EQ(dict.count("b"), 1u);
  EXPECT_EQ(dict.find("z"), dict.end());
  EXPECT_EQ(dict.find("b")->second, 2);
  EXPECT_EQ(dict.at("a"), 1);
  EXPECT_THROW(dict.at("z"), std::out_of_range);
  // The const reference selects the const overload of at, which has to throw as well.
  const StringToInt& constDict = dict;
  EXPECT_THROW(constDict.at("z"), std::out_of_range);
  // This check must come before the operator[] line below, since that one does add "z".
  EXPECT_EQ(dict.size(), 2u) << "failed lookups add nothing";
  EXPECT_EQ(dict["z"], 0) << "operator[] adds a default value";
  EXPECT_EQ(dict.size(), 3u);
  dict.clear();
  EXPECT_TRUE(dict.empty());
  // Clearing has to empty the lookup side too, not just the sequence that enumeration walks.
  EXPECT_FALSE(dict.contains("a"));
}

TEST(SerializableDictionary, InsertsNeverOverwriteAndAddRejectsDuplicates) {
  StringToInt dict;
  EXPECT_TRUE(dict.insert({"a", 1}).second);
  // On a duplicate key the returned iterator points at the entry already present, so it->second
  // reads the old 1 and not the rejected 2.
  auto [it, added] = dict.insert({"a", 2});
  EXPECT_FALSE(added);
  EXPECT_EQ(it->second, 1);
  EXPECT_FALSE(dict.emplace("a", 3).second);
  EXPECT_FALSE(dict.try_emplace("a", 4).second);
  EXPECT_TRUE(dict.emplace("b", 5).second);
  dict.Add("c", 6);
  EXPECT_THROW(dict.Add("a", 7), std::invalid_argument);
  // Comes after the throwing Add on purpose: "a" still has 1, so the failed call changed nothing.
  EXPECT_EQ(Entries(dict), (Pairs{{"a", 1}, {"b", 5}, {"c", 6}}));
}

TEST(SerializableDictionary, CopiesAreIndependentAndMovesCarryTheEntries) {
  StringToInt original{{"a", 1}, {"b", 2}};
  StringToInt copy = original;
  // Overwrite, erase and insert are each tried on the copy. Storage shared with the original would
  // show up in the original's entries below.
  copy["a"] = 10;
  copy.erase("b");
  copy["c"] = 3;
  EXPECT_EQ(Entries(original), (Pairs{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(Entries(copy), (Pairs{{"a", 10}, {"c", 3}}));
  EXPECT_EQ(copy.at("c"), 3) << "the copy's lookups point at its own entries";

  StringToInt assigned;
  // Gives the target an entry of its own, so the assignment has to drop it and not merge with it.
  assigned["x"] = 0;
  assigned = original;
  EXPECT_EQ(Entries(assigned), (Pairs{{"a", 1}, {"b", 2}}));
  EXPECT_FALSE(assigned.contains("x"));

  StringToInt moved = std::move(original);
  EXPECT_EQ(moved.at("b"), 2);
  // A write after the move checks that lookup and appending still work in the new object: "d" must
  // land behind the two entries carried over.
  moved["d"] = 4;
  EXPECT_EQ(Entries(moved), (Pairs{{"a", 1}, {"b", 2}, {"d", 4}}));
}

TEST(SerializableDictionary, StoresAsTwoParallelListsInEnumerationOrderAndLoadsBack) {
  StringToInt dict;
  // "b" goes in before "a", so lists written in sorted order would fail the comparison.
  dict["b"] = 2;
  dict["a"] = 1;
  const nlohmann::json stored = Store(dict);
  EXPECT_EQ(stored, nlohmann::json::parse(R"({"keys":["b","a"],"values":[2,1]})"));
  StringToInt loaded;
  Load(loaded, stored);
  EXPECT_EQ(Entries(loaded), (Pairs{{"b", 2}, {"a", 1}}));

  StringToInt empty;
  EXPECT_EQ(Store(empty), nlohmann::json::parse(R"({"keys":[],"values":[]})"));
}

TEST(SerializableDictionary, LoadReplacesTheEntriesItHad) {
  // The old key differs from the loaded one, so a load that merged would leave two entries.
  StringToInt dict{{"old", 9}};
  Load(dict, nlohmann::json::parse(R"({"keys":["a"],"values":[1]})"));
  EXPECT_EQ(Entries(dict), (Pairs{{"a", 1}}));
}

TEST(SerializableDictionary, ListsOfDifferentLengthsFailTheLoadAndLeaveTheMapEmpty) {
  StringToInt dict{{"old", 9}};
  // A try block instead of EXPECT_THROW because the message is compared as well. FAIL returns from
  // the test, so the check for an empty map below is reached only after the expected exception.
  try {
    Load(dict, nlohmann::json::parse(R"({"keys":["a","b"],"values":[1]})"));
    FAIL() << "expected the load to fail";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "there are 2 keys and 1 values after deserialization. Make sure that both key and value types are "
                 "serializable.");
  }
  EXPECT_TRUE(dict.empty());
}

TEST(SerializableDictionary, RepeatedStoredKeyFailsTheLoadAndKeepsOnlyThePairsBeforeIt) {
  StringToInt dict;
  // Pairs are added one at a time: a=1 and b=2 go in, the second "a" fails the load, and "c" is
  // not reached. "a" keeps 1, not the 3 stored with the repeat.
  EXPECT_THROW(Load(dict, nlohmann::json::parse(R"({"keys":["a","b","a","c"],"values":[1,2,3,4]})")),
               std::runtime_error);
  EXPECT_EQ(Entries(dict), (Pairs{{"a", 1}, {"b", 2}}));
}

// A key without std::hash whose Hash member collides for every key: lookups must still tell
// keys apart by equality.
struct CollidingKey {
  int id;
  std::size_t Hash() const { return 42; }
  // The defaulted comparison looks at id, the one thing that separates two keys here.
  friend bool operator==(const CollidingKey&, const CollidingKey&) = default;
};

TEST(SerializableDictionary, KeysWithAHashMemberWorkEvenWhenHashesCollide) {
  SerializableDictionary<CollidingKey, std::string> dict;
  dict[CollidingKey{1}] = "one";
  dict[CollidingKey{2}] = "two";
  dict[CollidingKey{1}] = "uno";
  EXPECT_EQ(dict.size(), 2u);
  EXPECT_EQ(dict.at(CollidingKey{1}), "uno");
  EXPECT_EQ(dict.at(CollidingKey{2}), "two");
  // Both keys share one hash, so the erase must pick its entry by equality and leave the neighbour
  // reachable.
  dict.erase(CollidingKey{1});
  EXPECT_FALSE(dict.contains(CollidingKey{1}));
  EXPECT_TRUE(dict.contains(CollidingKey{2}));
}

}  // namespace
