// A hash map that enumerates in order of first insertion and stores itself as two parallel
// lists, so maps can live in definition assets and in the saved-data file.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace TAMRIK::PellorToolkit {

/// Hashes a key with its `Hash()` member when it has one, else with std::hash.
template <class Key>
struct DictionaryKeyHash {
  std::size_t operator()(const Key& key) const {
    if constexpr (requires {
                    { key.Hash() } -> std::convertible_to<std::size_t>;
                  }) {
      return static_cast<std::size_t>(key.Hash());
    } else {
      return std::hash<Key>{}(key);
    }
  }
};

/// The order of enumeration is the order in which keys were first inserted; erasing a key
/// keeps the order of the others, and assigning to an existing key keeps its place. The
/// stored file depends on that order. Iterators and references stay valid until their own
/// entry is erased.
///
/// Storage protocol: Fields exposes the private lists `keys` and `values`; the writer calls
/// OnBeforeStore before reading them and the loader calls OnAfterLoad after filling them.
/// Between those the map is the truth and the lists are stale.
template <class TKey, class TValue>
class SerializableDictionary {
 public:
  using key_type = TKey;
  using mapped_type = TValue;
  using value_type = std::pair<const TKey, TValue>;
  using size_type = std::size_t;
  using iterator = typename std::list<value_type>::iterator;
  using const_iterator = typename std::list<value_type>::const_iterator;

  SerializableDictionary() = default;
  /// Like std::unordered_map: a repeated key keeps its first value.
  SerializableDictionary(std::initializer_list<value_type> init) {
    for (const value_type& entry : init) insert(entry);
  }
  SerializableDictionary(const SerializableDictionary& other) : keys(other.keys), values(other.values) {
    for (const value_type& entry : other.entries_) insert(entry);
  }
  SerializableDictionary(SerializableDictionary&& other) noexcept
      : entries_(std::move(other.entries_)),
        index_(std::move(other.index_)),
        keys(std::move(other.keys)),
        values(std::move(other.values)) {
    other.entries_.clear();
    other.index_.clear();
  }
  SerializableDictionary& operator=(const SerializableDictionary& other) {
    if (this != &other) {
      SerializableDictionary copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  SerializableDictionary& operator=(SerializableDictionary&& other) noexcept {
    if (this != &other) {
      // The index points into the list's nodes, which move along with the list.
      entries_ = std::move(other.entries_);
      index_ = std::move(other.index_);
      keys = std::move(other.keys);
      values = std::move(other.values);
      other.entries_.clear();
      other.index_.clear();
    }
    return *this;
  }
  ~SerializableDictionary() = default;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  const_iterator cbegin() const { return entries_.cbegin(); }
  const_iterator cend() const { return entries_.cend(); }

  size_type size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    index_.clear();
    entries_.clear();
  }

  iterator find(const TKey& key) {
    auto it = index_.find(KeyRef(key));
    return it == index_.end() ? entries_.end() : it->second;
  }
  const_iterator find(const TKey& key) const {
    auto it = index_.find(KeyRef(key));
    return it == index_.end() ? entries_.cend() : const_iterator(it->second);
  }
  bool contains(const TKey& key) const { return index_.contains(KeyRef(key)); }
  size_type count(const TKey& key) const { return contains(key) ? 1 : 0; }

  /// Throws std::out_of_range when the key is missing.
  TValue& at(const TKey& key) {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("SerializableDictionary::at: key not found");
    return it->second;
  }
  const TValue& at(const TKey& key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("SerializableDictionary::at: key not found");
    return it->second;
  }

  /// The value of key, appending a default-constructed one when the key is new.
  TValue& operator[](const TKey& key) { return try_emplace(key).first->second; }
  TValue& operator[](TKey&& key) { return try_emplace(std::move(key)).first->second; }

  /// Appends entry unless its key is present; the bool tells whether it was added.
  std::pair<iterator, bool> insert(const value_type& entry) { return try_emplace(entry.first, entry.second); }
  std::pair<iterator, bool> insert(value_type&& entry) { return emplace(std::move(entry)); }

  template <class... Args>
  std::pair<iterator, bool> emplace(Args&&... args) {
    // The key is only known once the pair is built; build it in a side list and splice it in.
    std::list<value_type> node;
    node.emplace_back(std::forward<Args>(args)...);
    auto found = find(node.front().first);
    if (found != end()) return {found, false};
    auto it = node.begin();
    entries_.splice(entries_.end(), node);
    return {Link(it), true};
  }

  template <class K, class... Args>
  std::pair<iterator, bool> try_emplace(K&& key, Args&&... args) {
    auto found = find(key);
    if (found != end()) return {found, false};
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                          std::forward_as_tuple(std::forward<Args>(args)...));
    return {Link(std::prev(entries_.end())), true};
  }

  /// Assigns to a present key in place, or appends the pair.
  template <class V>
  std::pair<iterator, bool> insert_or_assign(const TKey& key, V&& value) {
    auto result = try_emplace(key, std::forward<V>(value));
    if (!result.second) result.first->second = std::forward<V>(value);
    return result;
  }

  /// Appends the pair. Throws std::invalid_argument when the key is already present.
  void Add(const TKey& key, const TValue& value) {
    if (!try_emplace(key, value).second) {
      throw std::invalid_argument("An item with the same key has already been added.");
    }
  }

  /// Removes the key, keeping the order of the others. Returns the number removed (0 or 1).
  size_type erase(const TKey& key) {
    auto it = find(key);
    if (it == end()) return 0;
    erase(const_iterator(it));
    return 1;
  }
  /// Removes the entry and returns the one after it.
  iterator erase(const_iterator pos) {
    index_.erase(KeyRef(pos->first));
    return entries_.erase(pos);
  }

  template <class V>
  void Fields(V& v) {
    v("keys", keys);
    v("values", values);
  }

  /// Fills the stored lists from the map, in enumeration order.
  void OnBeforeStore() {
    keys.clear();
    values.clear();
    keys.reserve(entries_.size());
    values.reserve(entries_.size());
    for (const value_type& entry : entries_) {
      keys.push_back(entry.first);
      values.push_back(entry.second);
    }
  }

  /// Rebuilds the map from the stored lists, in list order. Throws std::runtime_error when the
  /// lists differ in length (the map is left empty) or when a key repeats (the pairs before it
  /// stay, those from it on are not added).
  void OnAfterLoad() {
    clear();
    if (keys.size() != values.size()) {
      throw std::runtime_error("there are " + std::to_string(keys.size()) + " keys and " +
                               std::to_string(values.size()) +
                               " values after deserialization. Make sure that both key and value types are "
                               "serializable.");
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (!try_emplace(keys[i], values[i]).second) {
        throw std::runtime_error("An item with the same key has already been added (stored key " + std::to_string(i) +
                                 ").");
      }
    }
  }

 private:
  using KeyRef = std::reference_wrapper<const TKey>;
  struct KeyRefHash {
    std::size_t operator()(KeyRef key) const { return DictionaryKeyHash<TKey>{}(key.get()); }
  };
  struct KeyRefEqual {
    bool operator()(KeyRef a, KeyRef b) const { return a.get() == b.get(); }
  };

  iterator Link(iterator it) {
    // The index refers to the key inside the list node, whose address never changes.
    index_.emplace(KeyRef(it->first), it);
    return it;
  }

  std::list<value_type> entries_;
  std::unordered_map<KeyRef, iterator, KeyRefHash, KeyRefEqual> index_;
  std::vector<TKey> keys;
  std::vector<TValue> values;
};

}  // namespace TAMRIK::PellorToolkit
