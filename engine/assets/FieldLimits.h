// The allowed range of each count and size that content files set, checked as a field is read,
// so a wrong number stops the load with an error instead of allocating or looping without end.
#pragma once

#include <string>
#include <vector>

#include "engine/core/TypeDescriptor.h"

namespace engine {

/// One numeric field's range, inclusive. Applies to every field of that name read inside the
/// type's object, nested records included.
struct FieldLimit {
  std::string field;
  double min = 0;
  double max = 0;
};

/// Static. Filled at start-up next to the type registrations, read during loads.
class FieldLimits {
 public:
  /// Sets (or replaces) the range of field inside objects of type.
  static void Set(const TypeDescriptor& type, const std::string& field, double min, double max);
  /// The ranges of type, null when it has none.
  static const std::vector<FieldLimit>* For(const TypeDescriptor* type);
  /// Every range as "Type.field: min..max" lines, sorted (for the documentation check).
  static std::vector<std::string> Describe();
};

}  // namespace engine
