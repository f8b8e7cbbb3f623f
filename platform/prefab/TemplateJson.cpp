#include "platform/prefab/TemplateJson.h"

#include "platform/io/JsonNesting.h"

#include <algorithm>
#include <utility>

namespace engine {

using Json = nlohmann::json;

namespace {

// Replays a failed parse without building anything, to learn where it failed and in which
// object: the library's own messages give a position only for syntax errors.
class FailureLocator final : public nlohmann::json_sax<Json> {
 public:
  bool located = false;
  size_t tokenStart = 0;  // byte offset of the token the parse failed on

  std::vector<std::string> Objects() const {
    std::vector<std::string> names;
    for (const Frame& frame : frames_) {
      if (!frame.node) continue;
      names.push_back(!frame.name.empty() ? frame.name : !frame.piece.empty() ? frame.piece : "?");
    }
    return names;
  }

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool string(string_t& text) override {
    if (!frames_.empty() && frames_.back().object && frames_.back().node) {
      Frame& top = frames_.back();
      if (top.key == "name") top.name = text;
      if (top.key == "piece") top.piece = text;
    }
    return Value();
  }
  bool start_object(std::size_t) override {
    // An object is one of the template's objects at the root and in a "children" list.
    const bool node =
        frames_.empty() ||
        (!frames_.back().object && frames_.back().key == "children" && frames_.back().inNode);
    Frame frame;
    frame.object = true;
    frame.node = node;
    frames_.push_back(std::move(frame));
    return true;
  }
  bool key(string_t& key) override {
    frames_.back().key = key;
    return true;
  }
  bool end_object() override { return End(); }
  bool start_array(std::size_t) override {
    // The array remembers the key it sits under, to tell a "children" list from a field's list.
    std::string under;
    bool inNode = false;
    if (!frames_.empty() && frames_.back().object) {
      under = frames_.back().key;
      inNode = frames_.back().node;
    }
    Frame frame;
    frame.inNode = inNode;
    frame.key = std::move(under);
    frames_.push_back(std::move(frame));
    return true;
  }
  bool end_array() override { return End(); }
  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception&) override {
    located = true;
    tokenStart = position >= lastToken.size() ? position - lastToken.size() : 0;
    return false;
  }

 private:
  struct Frame {
    bool object = false;
    bool node = false;    // an object of the template's tree
    bool inNode = false;  // an array directly in such an object
    std::string key;      // object: the last key read; array: the key it sits under
    std::string name;
    std::string piece;
  };
  bool Value() { return true; }
  bool End() {
    if (!frames_.empty()) frames_.pop_back();
    return true;
  }
  std::vector<Frame> frames_;
};

// " at line 3, column 40" for a byte offset of `text`.
std::string LineAndColumn(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return " at line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

}  // namespace

std::string JsonErrorText(const Json::exception& error) {
  std::string text = error.what();
  if (text.starts_with("[json.exception.")) {
    if (const size_t close = text.find("] "); close != std::string::npos) text.erase(0, close + 2);
  }
  return text;
}

std::optional<Json> ParseTemplateJson(std::string_view text, JsonFailure& failure) {
  if (const auto deep = engine::FindJsonNestingProblem(text, engine::kTemplateJsonDepth)) {
    failure = {deep->ToString(), {}};
    return std::nullopt;
  }
  try {
    return Json::parse(text);
  } catch (const Json::exception& error) {
    failure.message = JsonErrorText(error);
    FailureLocator locator;
    Json::sax_parse(text, &locator);
    failure.objects = locator.Objects();
    // Syntax errors name their line and column already; the others (1e309) get them here.
    if (!dynamic_cast<const Json::parse_error*>(&error) && locator.located)
      failure.message += LineAndColumn(text, locator.tokenStart);
    return std::nullopt;
  }
}

}  // namespace engine
