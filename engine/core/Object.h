// Base of everything the engine tracks by identity: scene objects, components and definition
// assets. Each object has an instance id and a handle slot whose generation makes stale
// references detectably invalid.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct TypeDescriptor;

/// A generation-checked handle to an Object; 0 generation means "none".
struct ObjectHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  bool operator==(const ObjectHandle&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Unique for the program's life; never reused.
  int GetInstanceID() const { return instanceId_; }
  ObjectHandle Handle() const { return handle_; }

  virtual const std::string& Name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }

  /// The registered type of this object (components and assets), or null for plain objects.
  const TypeDescriptor* Type() const { return type_; }
  void SetType(const TypeDescriptor* type) { type_ = type; }

  /// The live object behind a handle, or null when it was destroyed or never set.
  static Object* Resolve(ObjectHandle handle) {
    if (handle.slot >= slotCount_) return nullptr;
    const Slot& s = slots_[handle.slot];
    return s.generation == handle.generation ? s.object : nullptr;
  }

  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
    std::uint32_t nextFree = 0;
  };

 private:
  int instanceId_;
  ObjectHandle handle_;
  std::string name_;
  const TypeDescriptor* type_ = nullptr;

  // The slot table behind handles; slot 0 is never used, so a zero handle means "none".
  static Slot* slots_;
  static std::uint32_t slotCount_;
};

}  // namespace engine
