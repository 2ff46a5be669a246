// A dictionary and an inventory through the engine's JSON record reader and writer: the
// compact stored form with parallel arrays, and the rejection of unequal arrays.
#include <gtest/gtest.h>

#include "engine/assets/JsonRecords.h"
#include "engine/assets/JsonStreamWriter.h"
#include "toolkit/SerializableDictionary.h"
#include "toolkit/inventory/Inventory.h"
#include "toolkit/inventory/TUTypeStrId.h"

using namespace TAMRIK::PellorToolkit;

namespace {
enum class Category { Coins = 0, Level = 11 };
using Key = Inventory::TUTypeStrId<Category>;

struct Record {
  Inventory::Inventory<Key> inventory;
  bool flag = true;
  template <class V>
  void Fields(V& v) {
    v("inventory", inventory);
    v("flag", flag);
  }
};
}  // namespace

TEST(DictionaryJson, InventoryStoresAsParallelArraysInInsertionOrder) {
  Record r;
  r.inventory.SetCount(Key{Category::Level, ""}, 3);
  r.inventory.AddReward(Key{Category::Coins, "gold"}, 250);
  const std::string text = engine::JsonRecords::ToJson(r);
  EXPECT_EQ(text,
            R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":"gold"}],"values":[3,250]},"flag":true})");

  Record back;
  std::string error;
  ASSERT_TRUE(engine::JsonRecords::FromJson(text, back, error)) << error;
  EXPECT_EQ(back.inventory.GetCount(Key{Category::Level, ""}), 3);
  EXPECT_EQ(back.inventory.GetCount(Key{Category::Coins, "gold"}), 250);
  EXPECT_EQ(engine::JsonRecords::ToJson(back), text);
}

TEST(DictionaryJson, UnequalArraysFailTheLoadWithTheMismatchMessage) {
  SerializableDictionary<std::string, int> map;
  std::string error;
  EXPECT_FALSE(engine::JsonRecords::FromJson(R"({"keys":["a","b"],"values":[1]})", map, error));
  EXPECT_NE(error.find("there are 2 keys and 1 values after deserialization"), std::string::npos) << error;
  EXPECT_TRUE(map.empty());
}

// Saves go through the streaming writer: an inventory must come out exactly as the document
// writes it, after each change that moves its stored lists (a new key, an erased one, none).
TEST(DictionaryJson, StreamedInventoryMatchesTheDocumentAfterEveryChange) {
  Record r;
  std::string streamed;
  auto expectSame = [&](const char* step) {
    ASSERT_TRUE(engine::JsonStreamWriter::Write(r, streamed)) << step;
    EXPECT_EQ(streamed, engine::JsonRecords::ToJson(r)) << step;
  };
  expectSame("empty");
  r.inventory.SetCount(Key{Category::Level, ""}, 3);
  r.inventory.AddReward(Key{Category::Coins, "gold \"bar\""}, 250);
  expectSame("two keys");
  r.inventory.AddReward(Key{Category::Coins, "gold \"bar\""}, 1);
  r.flag = false;
  expectSame("a count changed");
  r.inventory.erase(r.inventory.begin());
  expectSame("the first key erased");
}
