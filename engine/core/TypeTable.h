// The table of registered type names and the methods scene listeners may call. It lives in core
// so events resolve listener methods without knowing how content is read; the JSON binding that
// fills a descriptor's readers is in assets (TypeRegistry).
#pragma once

#include <string>
#include <vector>

#include "engine/core/TypeDescriptor.h"

namespace engine {

class TypeTable {
 public:
  /// The type registered under name, or null.
  static const TypeDescriptor* Find(const std::string& name);
  /// A method that scene listeners may call on target: its own type's, else any registered
  /// type's that target is an instance of (methods registered on a base class).
  static const MethodEntry* FindMethod(const Object& target, const std::string& method);
  static const std::vector<TypeDescriptor*>& All();
  /// Lists d under its name; a second registration of a name replaces the first.
  static void Add(TypeDescriptor& d);
};

}  // namespace engine
