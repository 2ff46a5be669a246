// Non-template parts of the JSON field reader.
#include "engine/assets/JsonFieldReader.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace engine {

// Scalars are quoted with their value and containers named only by kind, so an error shows the bad
// value without dumping a whole array or object into the message.
std::string JsonTypeName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return j.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "the integer " + j.dump();
    case nlohmann::json::value_t::number_float:
      return "the number " + j.dump();
    case nlohmann::json::value_t::string:
      return "the string " + j.dump();
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

// Must run after the Fields walk, because visited_ is filled by operator(). That call records a
// name before looking it up, so a field missing from the JSON still counts as known. A lenient
// reader returns at once.
void JsonFieldReader::CheckUnknown(std::initializer_list<const char*> allowed) const {
  if (!strict_) return;
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    const std::string& key = it.key();
    bool known = false;
    for (const char* v : visited_) known = known || key == v;
    for (const char* a : allowed) known = known || key == a;
    if (!known) Fail(path_ + "/" + key, "unknown field \"" + key + "\"");
  }
}

// Checks in double before the caller narrows. With a float's maximum as max, 1e39 is finite but
// fails here, and the message gives the limit as 3.4e+38.
double JsonFieldReader::FiniteNumber(const nlohmann::json& j, const std::string& path, double max) const {
  if (!j.is_number()) Fail(path, "expected a number, found " + JsonTypeName(j));
  const double d = j.get<double>();
  // A number too large for the field would become infinity, and converting that is undefined.
  if (!std::isfinite(d)) Fail(path, "expected a finite number, found " + JsonTypeName(j));
  if (std::fabs(d) > max) {
    std::ostringstream limit;
    limit.precision(3);
    limit << max;
    Fail(path, JsonTypeName(j) + " is out of a float's range (at most " + limit.str() + " in size)");
  }
  return d;
}

// Runs after the field is stored, so value has already been converted to the field's type. The
// caller ensures limits_ is not null. A name with no entry has no limit, and both ends of a range
// are allowed.
void JsonFieldReader::CheckLimit(const char* name, double value) const {
  for (const FieldLimit& l : *limits_) {
    if (l.field != name) continue;
    if (value >= l.min && value <= l.max) return;
    std::ostringstream problem;
    // The default six digits would print 16777216 as 1.67772e+07; fifteen show it in full.
    problem.precision(15);
    problem << "\"" << name << "\" must be between " << l.min << " and " << l.max << ", found " << value;
    Fail(path_ + "/" + name, problem.str());
  }
}

std::vector<float> JsonFieldReader::Numbers(const nlohmann::json& j, const std::string& path, std::size_t minCount,
                                            std::size_t maxCount, const char* expected) const {
  // The array test comes first because size() also counts an object's members and is 1 for a
  // string or number.
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    Fail(path, std::string("expected ") + expected + ", found " + JsonTypeName(j));
  std::vector<float> out;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const double max = static_cast<double>(std::numeric_limits<float>::max());
    // The index joins the path, so a bad second element of "/tint" is reported at "/tint/1".
    out.push_back(static_cast<float>(FiniteNumber(j[i], path + "/" + std::to_string(i), max)));
  }
  return out;
}

Color JsonFieldReader::ReadColor(const nlohmann::json& j, const std::string& path) const {
  if (j.is_string()) {
    if (auto c = Color::ParseHex(j.get<std::string>())) return *c;
    Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + JsonTypeName(j));
  }
  auto v = Numbers(j, path, 3, 4, "a colour [r, g, b] or [r, g, b, a] or \"#RRGGBB\"");
  // Numbers has guaranteed three or four elements, so v[3] is read only when present; [1, 0, 0]
  // becomes opaque red.
  return {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
}

// The JSON type alone picks the stored alternative. Integers must be tested before is_number,
// which accepts them too: 3 is stored as an int, 3.0 as a float.
void JsonFieldReader::ReadArgument(const nlohmann::json& j, FixedArgument& arg, const std::string& path) {
  if (j.is_null())
    arg.value = std::monostate{};
  else if (j.is_boolean())
    arg.value = j.get<bool>();
  else if (j.is_number_integer())
    arg.value = static_cast<int>(j.get<std::int64_t>());
  else if (j.is_number())
    arg.value = static_cast<float>(FiniteNumber(j, path, static_cast<double>(std::numeric_limits<float>::max())));
  else if (j.is_string())
    arg.value = j.get<std::string>();
  else
    Fail(path, "expected a fixed argument (true/false, a number or a string), found " + JsonTypeName(j));
}

}  // namespace engine
