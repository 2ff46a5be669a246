// The inventory's item key: a category of the game's enumeration and a string id, so that one
// category can hold several distinct items.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace TAMRIK::PellorToolkit::Inventory {

template <class EnumType>
class TUTypeStrId {
  static_assert(std::is_enum_v<EnumType>, "TUTypeStrId needs an enumeration");

 public:
  /// The item's category; stored as its integer value.
  EnumType type{};
  /// Distinguishes items within a category; empty for single-item categories.
  std::string id;

  TUTypeStrId() = default;
  TUTypeStrId(EnumType typeValue, std::string idValue) : type(typeValue), id(std::move(idValue)) {}

  /// Same type and the same id, compared byte by byte (case-sensitive).
  friend bool operator==(const TUTypeStrId& a, const TUTypeStrId& b) { return a.type == b.type && a.id == b.id; }

  /// Combines type and id; equal keys hash equally.
  std::size_t Hash() const {
    using Underlying = std::underlying_type_t<EnumType>;
    const std::size_t typeHash = std::hash<Underlying>{}(static_cast<Underlying>(type));
    const std::size_t idHash = std::hash<std::string>{}(id);
    return idHash ^ (typeHash + 0x9e3779b9u + (idHash << 6) + (idHash >> 2));
  }

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("id", id);
  }
};

/// Equality of keys that may be absent (null): true for the same object (two nulls included)
/// or two present, equal keys; false when only one is present.
template <class EnumType>
bool KeysEqual(const TUTypeStrId<EnumType>* a, const TUTypeStrId<EnumType>* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return *a == *b;
}

}  // namespace TAMRIK::PellorToolkit::Inventory
