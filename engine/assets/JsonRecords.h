// Plain records to and from JSON text: compact, fields in declaration order, unknown keys
// ignored on reading (newer files stay readable), wrong types rejected.
#pragma once

#include <string>

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/JsonFieldWriter.h"

namespace engine {

class JsonRecords {
 public:
  template <class T>
  static std::string ToJson(T& record) {
    return JsonFieldWriter::Write(record).dump();
  }

  /// Fills record from text; on failure returns false with the reason and leaves record as the
  /// reading left it (callers replace it). With requireAllFields, a field of the record (or of
  /// a nested record) that the text lacks is a failure too.
  template <class T>
  static bool FromJson(const std::string& text, T& record, std::string& error, const std::string& name = "record",
                       bool requireAllFields = false) {
    try {
      nlohmann::json j = nlohmann::json::parse(text);
      ReadContext context{name, {}};
      JsonFieldReader reader(j, "", context, /*strict=*/false);
      if (requireAllFields) reader.RequireAllFields();
      reader.Read(j, record, "");
      if (!context.refs.empty())
        throw AssetError(name, context.refs.front().jsonPath, "a record cannot hold references");
      return true;
    } catch (const nlohmann::json::exception& e) {
      error = name + ": " + e.what();
    } catch (const std::exception& e) {
      error = e.what();
    }
    return false;
  }
};

}  // namespace engine
