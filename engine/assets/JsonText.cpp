// The checks run as SAX events over the text (the library's SAX parser keeps its own stack, so
// deep text costs heap, not call stack); the document is built only after the text passed.
#include "engine/assets/JsonText.h"

#include <unordered_set>
#include <vector>

#include "engine/assets/AssetError.h"

namespace engine {
namespace {

using nlohmann::json;

class Checker final : public nlohmann::json_sax<json> {
 public:
  Checker(const std::string& file, std::size_t maxDepth) : file_(file), maxDepth_(maxDepth) {}

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(true); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& key) override {
    Frame& f = frames_.back();
    if (!f.keys.insert(key).second) {
      f.key = key;
      return Refuse(Path(), "the key \"" + key + "\" appears twice in one object");
    }
    f.key = key;
    return true;
  }

  bool parse_error(std::size_t, const std::string& lastToken, const nlohmann::detail::exception& ex) override {
    // 406: a number the parser read but a double cannot hold.
    if (ex.id == 406) {
      Value();
      const std::string number = lastToken.size() <= 24 ? lastToken
                                                        : lastToken.substr(0, 20) + "... (" +
                                                              std::to_string(lastToken.size()) + " characters)";
      return Refuse(Path(), "the number " + number + " is too large for a double");
    }
    return Refuse("", std::string("malformed JSON: ") + ex.what());
  }

  void ThrowIfRefused() const {
    if (refused_) throw AssetError(file_, errorPath_, problem_);
  }

 private:
  struct Frame {
    bool object = false;
    std::size_t next = 0;   // arrays: the index the next element takes
    std::size_t index = 0;  // arrays: the index of the element being read
    std::string key;        // objects: the key being read
    std::unordered_set<std::string> keys;
  };

  // Counts the value in its array, so the path names it.
  bool Value() {
    if (!frames_.empty() && !frames_.back().object) frames_.back().index = frames_.back().next++;
    return true;
  }

  bool Open(bool object) {
    Value();
    if (maxDepth_ && frames_.size() >= maxDepth_)
      return Refuse(Path(), "the JSON nests arrays and objects deeper than " + std::to_string(maxDepth_) + " levels");
    frames_.emplace_back();
    frames_.back().object = object;
    return true;
  }

  bool Close() {
    frames_.pop_back();
    return true;
  }

  std::string Path() const {
    std::string out;
    for (const Frame& f : frames_) out += "/" + (f.object ? f.key : std::to_string(f.index));
    return out;
  }

  bool Refuse(std::string path, std::string problem) {
    if (!refused_) {
      refused_ = true;
      errorPath_ = std::move(path);
      problem_ = std::move(problem);
    }
    return false;
  }

  const std::string& file_;
  std::size_t maxDepth_;
  std::vector<Frame> frames_;
  bool refused_ = false;
  std::string errorPath_;
  std::string problem_;
};

}  // namespace

void JsonText::Check(const std::string& file, const std::string& text, std::size_t maxDepth) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // UTF-16 starts with its byte-order mark, or (for JSON, whose first character is ASCII) with
  // a zero byte beside the first character.
  const bool bom16 = text.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF));
  const bool zeroBeside = text.size() >= 2 && ((byte(0) == 0) != (byte(1) == 0));
  if (bom16 || zeroBeside) throw AssetError(file, "", "the file is UTF-16 text; JSON files must be UTF-8");
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
    throw AssetError(file, "", "the file holds a NUL byte at offset " + std::to_string(nul));
  Checker checker(file, maxDepth);
  json::sax_parse(text, &checker);
  checker.ThrowIfRefused();
}

json JsonText::Parse(const std::string& file, const std::string& text, std::size_t maxDepth) {
  Check(file, text, maxDepth);
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    // Not expected after the check, which reads the text the same way.
    throw AssetError(file, "", std::string("malformed JSON: ") + e.what());
  }
}

}  // namespace engine
