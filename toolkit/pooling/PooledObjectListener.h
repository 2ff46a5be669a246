// PooledObjectListener: implemented by components of a pooled object that must react when
// the object is parked in its pool (OnRelease) and handed out again (OnReset).
#pragma once

namespace TAMRIK::PellorToolkit {

class PooledObjectListener {
 public:
  virtual ~PooledObjectListener() = default;
  /// The object was given back and is now parked (inactive, under the pools container).
  virtual void OnRelease() = 0;
  /// The object was handed out, placed and activated as the caller asked.
  virtual void OnReset() = 0;

 protected:
  PooledObjectListener() = default;
  PooledObjectListener(const PooledObjectListener&) = default;
  PooledObjectListener& operator=(const PooledObjectListener&) = default;
};

}  // namespace TAMRIK::PellorToolkit
