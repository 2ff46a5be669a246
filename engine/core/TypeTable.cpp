// Name lookup of registered types and their listener methods.
#include "engine/core/TypeTable.h"

#include <unordered_map>

namespace engine {
namespace {
// Maps registered names to type descriptors and resolves listener methods through them. Add fills
// both containers; Find uses the map, while FindMethod walks the list. The descriptors are held by
// plain pointer and must outlive the table's use.
struct RegistryState {
  std::unordered_map<std::string, TypeDescriptor*> byName;
  std::vector<TypeDescriptor*> all;
};
RegistryState& State() {
  // Built on the first call, so types can register during static initialization in any order.
  static RegistryState s;
  return s;
}
}  // namespace

void TypeTable::Add(TypeDescriptor& d) {
  RegistryState& s = State();
  auto [it, inserted] = s.byName.emplace(d.name, &d);
  if (!inserted) {
    // Repointing the name adds nothing to the list, so registering one descriptor twice leaves a
    // single entry.
    it->second = &d;
    return;
  }
  s.all.push_back(&d);
}

const TypeDescriptor* TypeTable::Find(const std::string& name) {
  auto& m = State().byName;
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

const std::vector<TypeDescriptor*>& TypeTable::All() { return State().all; }

const MethodEntry* TypeTable::FindMethod(const Object& target, const std::string& method) {
  // The exact type goes first, so its method wins over a namesake registered on a base class.
  if (const TypeDescriptor* own = target.Type())
    if (const MethodEntry* m = own->FindMethod(method)) return m;
  for (const TypeDescriptor* d : State().all)
    if (d->isInstance && d->isInstance(&target))
      if (const MethodEntry* m = d->FindMethod(method)) return m;
  return nullptr;
}

}  // namespace engine
