// Storage of the per-type field ranges.
#include "engine/assets/FieldLimits.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace engine {
namespace {

// A function-local static is built on first use, so a Set made while other statics are still
// initialising finds a ready table.
std::map<const TypeDescriptor*, std::vector<FieldLimit>>& Table() {
  static std::map<const TypeDescriptor*, std::vector<FieldLimit>> table;
  return table;
}

// With the stream's default six digits, 67108864 would print as 6.71089e+07; fifteen keep it
// whole.
std::string Number(double v) {
  std::ostringstream out;
  out.precision(15);
  out << v;
  return out.str();
}

}  // namespace

// Replacing an existing entry keeps one range per field name, which CheckLimit relies on because
// its first match decides.
void FieldLimits::Set(const TypeDescriptor& type, const std::string& field, double min, double max) {
  std::vector<FieldLimit>& limits = Table()[&type];
  for (FieldLimit& l : limits) {
    if (l.field == field) {
      l.min = min;
      l.max = max;
      return;
    }
  }
  limits.push_back({field, min, max});
}

const std::vector<FieldLimit>* FieldLimits::For(const TypeDescriptor* type) {
  auto it = Table().find(type);
  return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> FieldLimits::Describe() {
  std::vector<std::string> lines;
  for (const auto& [type, limits] : Table())
    for (const FieldLimit& l : limits)
      lines.push_back(type->name + "." + l.field + ": " + Number(l.min) + ".." + Number(l.max));
  // The map is ordered by descriptor address, which can differ between runs.
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace engine
