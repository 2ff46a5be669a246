// Tests of the item keys, transaction units and the counted inventory, including the stored
// form of an inventory as the saved-data file holds it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "toolkit/inventory/Inventory.h"
#include "toolkit/inventory/TUTypeStrId.h"
#include "toolkit/inventory/TransactionUnit.h"
#include "toolkit/inventory/TransactionUnitList.h"

namespace {

namespace inv = TAMRIK::PellorToolkit::Inventory;

// The values leave a gap on purpose for the stored form, where a category appears as its number:
// 0, 10 and 11, not its position in the list.
enum class Category { CURRENCY = 0, SKIN = 1, BEST_SCORE_DEFAULT = 10, PLAYER_LEVEL = 11 };
using Key = inv::TUTypeStrId<Category>;
using Unit = inv::TransactionUnit<Key>;
using Items = inv::Inventory<Key>;

// The three keys share the empty id and differ by type alone.
const Key kCoins{Category::CURRENCY, ""};
const Key kBest{Category::BEST_SCORE_DEFAULT, ""};
const Key kLevel{Category::PLAYER_LEVEL, ""};

// Stands in for the engine's JSON writer: records through Fields, enumerations as numbers.
template <class T>
nlohmann::json ToJson(T& value);

// Visitor that writes one record's fields into the JSON object ToJson is building. The two call
// each other, one level deeper for each nested record, which is why ToJson is declared ahead of
// it.
struct JsonWriter {
  nlohmann::json& out;
  template <class F>
  void operator()(std::string_view name, F& field) {
    out[std::string(name)] = ToJson(field);
  }
};

// Chooses the form by the first branch that fits, so the order matters. The value is taken by
// non-const reference because the before-store hook may change it.
template <class T>
nlohmann::json ToJson(T& value) {
  // Records are tested for before containers: an inventory can be iterated too, but has to be
  // written through its Fields.
  if constexpr (requires(JsonWriter & w) { value.Fields(w); }) {
    // Types without the hook skip it. Where it exists, it runs before Fields so that the lists are
    // current when they are visited.
    if constexpr (requires { value.OnBeforeStore(); }) value.OnBeforeStore();
    nlohmann::json out = nlohmann::json::object();
    JsonWriter writer{out};
    value.Fields(writer);
    return out;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (requires {
                         value.begin();
                         typename T::value_type;
                       } &&
                       !std::is_same_v<T, std::string>) {
    // std::string is kept out of this branch, since it also has begin and value_type and would
    // otherwise become an array of characters.
    nlohmann::json out = nlohmann::json::array();
    for (auto& item : value) out.push_back(ToJson(item));
    return out;
  } else {
    return value;
  }
}

TEST(TUTypeStrId, EqualWhenTypeAndIdAreEqual) {
  struct Case {
    Key a, b;
    bool equal;
  };
  // The unequal pairs each differ in one respect: an empty id against a filled one, letter case,
  // and the type alone.
  const std::vector<Case> cases = {
      {{Category::SKIN, "red"}, {Category::SKIN, "red"}, true},
      {{Category::SKIN, ""}, {Category::SKIN, "a"}, false},
      {{Category::SKIN, "a"}, {Category::SKIN, "A"}, false},
      {{Category::SKIN, "a"}, {Category::CURRENCY, "a"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.id << " / " << c.b.id;
    EXPECT_EQ(c.a != c.b, !c.equal);
    // Hashes are compared for equal keys only. Unequal keys are allowed to collide, so a check on
    // them would demand too much.
    if (c.equal) {
      EXPECT_EQ(c.a.Hash(), c.b.Hash());
    }
  }
}

TEST(TUTypeStrId, AbsentKeysAreOnlyEqualToThemselves) {
  const Key a{Category::SKIN, "x"};
  const Key same{Category::SKIN, "x"};
  const Key other{Category::SKIN, "y"};
  // The category is spelled out because nullptr gives the compiler nothing to deduce it from.
  EXPECT_TRUE(inv::KeysEqual<Category>(nullptr, nullptr));
  EXPECT_FALSE(inv::KeysEqual<Category>(&a, nullptr));
  EXPECT_FALSE(inv::KeysEqual<Category>(nullptr, &a));
  EXPECT_TRUE(inv::KeysEqual(&a, &a));
  // Two separate objects with the same content: equality goes by value, not by address.
  EXPECT_TRUE(inv::KeysEqual(&a, &same));
  EXPECT_FALSE(inv::KeysEqual(&a, &other));
}

TEST(Inventory, UnknownKeyCountsZeroWithoutBeingAdded) {
  Items items;
  EXPECT_EQ(items.GetCount(kCoins), 0);
  // Reading a count must not insert the key, as operator[] of the dictionary would.
  EXPECT_TRUE(items.empty());
}

TEST(Inventory, RewardsAddUpAndSetCountOverwrites) {
  Items items;
  items.AddReward(kCoins, 5);
  items.AddReward(kCoins, 5);
  EXPECT_EQ(items.GetCount(kCoins), 10);
  items.AddReward(Unit(kCoins, -3));
  EXPECT_EQ(items.GetCount(kCoins), 7) << "a negative reward lowers the count";
  items.SetCount(kCoins, 0);
  EXPECT_EQ(items.GetCount(kCoins), 0);
  EXPECT_TRUE(items.contains(kCoins)) << "a count of 0 keeps the key";
  items.SetCount(kLevel, 3);
  EXPECT_EQ(items.GetCount(kLevel), 3);
}

TEST(Inventory, ItemsOfOneCategoryWithDifferentIdsAreDistinct) {
  Items items;
  items.AddReward({Category::SKIN, ""}, 1);
  // The empty id is an ordinary key and does not stand for the whole category.
  items.AddReward({Category::SKIN, "a"}, 2);
  EXPECT_EQ(items.size(), 2u);
  EXPECT_EQ(items.GetCount({Category::SKIN, ""}), 1);
  EXPECT_EQ(items.GetCount({Category::SKIN, "a"}), 2);
}

TEST(Inventory, AddRewardsAppliesEveryUnitInOrder) {
  inv::TransactionUnitList<Unit> rewards;
  // kBest occurs twice, so its count is 12 + 3 = 15, while its place in the order remains that of
  // its first unit, ahead of the coins.
  rewards.content = {Unit(kBest, 12), Unit(kCoins, 100), Unit(kBest, 3)};
  Items items;
  items.AddRewards(rewards);
  EXPECT_EQ(items.GetCount(kBest), 15);
  EXPECT_EQ(items.GetCount(kCoins), 100);
  std::vector<Key> order;
  for (const auto& [key, count] : items) order.push_back(key);
  EXPECT_EQ(order, (std::vector<Key>{kBest, kCoins}));
}

TEST(Inventory, HasCostComparesTheStoredCount) {
  struct Case {
    bool present;
    std::int64_t stored;
    std::int64_t cost;
    bool expected;
  };
  // A missing key affords a cost of exactly 0: even -1 is refused, whereas a stored 0 affords -5.
  // The last case sets two numbers one apart at 2^40, which a comparison in float would take for
  // equal.
  for (Case c : {Case{false, 0, 0, true}, Case{false, 0, 1, false}, Case{false, 0, -1, false}, Case{true, 9, 10, false},
                 Case{true, 10, 10, true}, Case{true, 11, 10, true}, Case{true, 0, -5, true},
                 Case{true, std::int64_t{1} << 40, (std::int64_t{1} << 40) + 1, false}}) {
    Items items;
    // Leaving the key out is a different case from storing a count of 0, hence the separate flag.
    if (c.present) items.SetCount(kCoins, c.stored);
    EXPECT_EQ(items.HasCost(Unit(kCoins, c.cost)), c.expected)
        << "present " << c.present << ", stored " << c.stored << ", cost " << c.cost;
  }
}

TEST(Inventory, PayCostSubtractsOnlyWhatIsAffordable) {
  Items items;
  items.SetCount(kCoins, 9);
  // 9 is less than 10, so the payment is refused whole and the count stays at 9. Nothing is paid
  // in part.
  EXPECT_FALSE(items.PayCost(Unit(kCoins, 10)));
  EXPECT_EQ(items.GetCount(kCoins), 9);
  EXPECT_TRUE(items.PayCost(Unit(kCoins, 4)));
  EXPECT_EQ(items.GetCount(kCoins), 5);
  EXPECT_TRUE(items.PayCost(Unit(kCoins, -2)));
  EXPECT_EQ(items.GetCount(kCoins), 7) << "a negative cost raises the count";
  // Returns true for a key the inventory lacks, and must not create an entry for it.
  EXPECT_TRUE(items.PayCost(Unit(kBest, 0)));
  EXPECT_FALSE(items.contains(kBest)) << "a zero cost touches nothing";
  EXPECT_FALSE(items.PayCost(Unit(kLevel, 1)));
  EXPECT_FALSE(items.contains(kLevel));
}

TEST(Inventory, CountsStopAtTheLimitsInsteadOfWrapping) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  Items items;
  items.SetCount(kCoins, kMax - 1);
  // One step below the maximum plus 5 would overflow; the sum stops at kMax. The lines below do
  // the same at the lower end.
  items.AddReward(kCoins, 5);
  EXPECT_EQ(items.GetCount(kCoins), kMax);
  items.SetCount(kCoins, kMin + 1);
  items.AddReward(kCoins, -5);
  EXPECT_EQ(items.GetCount(kCoins), kMin);
  items.SetCount(kCoins, 0);
  // Paying kMin means subtracting it, and 0 - kMin is one more than kMax can hold. The payment
  // counts as affordable because 0 is at least kMin, and the result stops at kMax.
  EXPECT_TRUE(items.PayCost(Unit(kCoins, kMin)));
  EXPECT_EQ(items.GetCount(kCoins), kMax);
}

TEST(Inventory, StoresAsTheSavedDataFileShowsIt) {
  Items items;
  items.SetCount(kLevel, 3);
  items.SetCount(kBest, 12);
  items.AddReward(kCoins, 250);
  // The arrays follow insertion order: level, best score, coins. The JSON library sorts the names
  // inside an object, so "id" precedes "type" here whatever order Fields uses, and that order
  // needs the separate check below.
  EXPECT_EQ(ToJson(items).dump(),
            R"({"keys":[{"id":"","type":11},{"id":"","type":10},{"id":"","type":0}],"values":[3,12,250]})");
  // Field order as the records declare it (the file writer keeps it).
  std::vector<std::string> names;
  // Records the names alone and does not descend into a field, so the unit contributes "type" and
  // "count" but not the fields of the key inside it.
  auto collect = [&names](std::string_view name, auto&) { names.emplace_back(name); };
  Key key = kCoins;
  key.Fields(collect);
  Unit unit(kCoins, 1);
  unit.Fields(collect);
  inv::TransactionUnitList<Unit> list;
  list.Fields(collect);
  EXPECT_EQ(names, (std::vector<std::string>{"type", "id", "type", "count", "content"}));
}

}  // namespace
