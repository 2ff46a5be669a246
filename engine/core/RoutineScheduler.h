// Keeps the started routines with their owning components and resumes them at the two
// routine points of the frame.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs routine until its first wait and keeps it when it has not finished.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  /// Resumes routines whose wait ended (after the frame updates).
  void ResumeFrame();
  /// Resumes routines waiting for the end of the frame.
  void ResumeEndOfFrame();
  bool IsRunning(RoutineHandle handle) const;
  std::size_t Count() const;

 private:
  struct Entry {
    std::uint64_t id;
    ObjectHandle owner;
    Routine::Handle root;
    bool stopped = false;
    bool running = false;
  };
  bool Ready(Routine::Handle leaf, bool endOfFrame) const;
  void Resume(std::size_t index);
  void Compact();

  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  int walking_ = 0;
};

}  // namespace engine
