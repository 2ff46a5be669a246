// UniqueInstance: the base component of scene singletons. A component T that derives from
// UniqueInstance<T> registers itself at creation and is then reachable through T::Instance().
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace TAMRIK::PellorToolkit {

/// The C++ name of a type as written in code, with its namespaces
/// ("TAMRIK::PellorToolkit::Pooling::PoolsManager").
inline std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

/// Base of a scene singleton; T is the deriving component itself. The first live instance
/// wins: a second one created while the first is alive logs a warning and is left alone
/// (neither registered nor destroyed). Derived types put their creation-time work in
/// AwakeInstance(), which every instance runs, duplicates included.
template <class T>
class UniqueInstance : public engine::Component {
 public:
  /// The registered instance, or none. It may be one that was destroyed since (it stays
  /// until a new instance replaces it), so test it before use:
  /// `if (auto inst = T::Instance()) inst->...`.
  static engine::Ref<T> Instance() { return Registered(); }

 protected:
  /// Registration; derived types cannot replace it (use AwakeInstance).
  void OnCreated() final {
    engine::Ref<T>& instance = Registered();
    if (instance) {
      engine::Log::Warning(DuplicateWarning(), this);
    } else {
      instance = static_cast<T*>(this);
    }
    AwakeInstance();
  }

  /// Creation-time work of the singleton, run right after registration.
  virtual void AwakeInstance() {}

 private:
  static const std::string& DuplicateWarning() {
    static const std::string text = "There is more than one instance of type " + ReadableTypeName(typeid(T));
    return text;
  }

  // One a context, never cleared: a destroyed instance stays here (and tests false) until
  // replaced.
  struct Registration {
    engine::Ref<T> instance;
  };
  static engine::Ref<T>& Registered() { return engine::EngineContext::Current().Get<Registration>().instance; }
};

}  // namespace TAMRIK::PellorToolkit
