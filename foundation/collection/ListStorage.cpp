/*
 * Converts a list of values to typed XML elements and back through one table of kinds. Writing
 * asks the kinds in turn until one yields a text, and records that kind's name beside it; reading
 * finds the kind by the recorded name and lets it parse the text. Both directions are all or
 * nothing: one element that fails empties the whole result, and exceptions end here instead of
 * reaching the caller.
 */
#include "foundation/collection/ListStorage.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstdint>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <type_traits>

#include "platform/security/Guid.h"

namespace Lumiva::Collection {

using Platform::Runtime::Value;

namespace {

constexpr const char* ListElement = "List";
constexpr const char* ItemElement = "Item";
constexpr const char* TypeAttribute = "type";

template <class T>
std::string NumberText(T number) {
  // Room enough for the longest output, a double of about 24 characters, so the result's error is
  // not looked at. Floating-point numbers get the shortest text that parses back to the same
  // value.
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, number);
  return std::string(text, result.ptr);
}

template <class T>
T ParseNumber(const std::string& text) {
  T number{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Parsing stops quietly at the first character that does not fit, so the end is checked as well:
  // "12x" would otherwise pass as 12. An empty text or one out of range, such as "300" for an
  // 8-bit type, sets the error.
  if (error != std::errc() || end != text.data() + text.size()) throw std::invalid_argument(text);
  return number;
}

struct Kind {
  const char* Name;
  // Gives no text when the value is not of this kind, which sends the writer on to the next one.
  std::optional<std::string> (*Write)(const Value&);
  // Throws on a text that does not parse; the deserializer turns that into an empty list.
  Value (*Read)(const std::string&);
};

template <class T>
Kind NumberKind(const char* name) {
  // The lambdas capture nothing, as they must to convert to plain function pointers; the number
  // type comes from the template.
  return {name,
          [](const Value& value) -> std::optional<std::string> {
            auto number = value.TryGet<T>();
            return number ? std::optional(NumberText(*number)) : std::nullopt;
          },
          [](const std::string& text) -> Value { return ParseNumber<T>(text); }};
}

const std::vector<Kind>& Kinds() {
  // The names are part of the stored text: after a rename, lists written earlier match no kind and
  // read back empty.
  static const std::vector<Kind> kinds = {
      {"string",
       [](const Value& value) -> std::optional<std::string> {
         auto text = value.TryGet<std::string>();
         return text ? std::optional(*text) : std::nullopt;
       },
       [](const std::string& text) -> Value { return text; }},
      {"boolean",
       [](const Value& value) -> std::optional<std::string> {
         auto flag = value.TryGet<bool>();
         return flag ? std::optional<std::string>(*flag ? "true" : "false") : std::nullopt;
       },
       [](const std::string& text) -> Value {
         if (text != "true" && text != "false") throw std::invalid_argument(text);
         return text == "true";
       }},
      NumberKind<std::int8_t>("byte"),
      NumberKind<std::uint8_t>("unsignedByte"),
      NumberKind<std::int16_t>("short"),
      NumberKind<std::uint16_t>("unsignedShort"),
      NumberKind<std::int32_t>("int"),
      NumberKind<std::uint32_t>("unsignedInt"),
      NumberKind<std::int64_t>("long"),
      NumberKind<std::uint64_t>("unsignedLong"),
      NumberKind<float>("float"),
      NumberKind<double>("double"),
      {"guid",
       [](const Value& value) -> std::optional<std::string> {
         auto guid = value.TryGet<Platform::Security::Guid>();
         return guid ? std::optional(guid->ToString()) : std::nullopt;
       },
       [](const std::string& text) -> Value { return Platform::Security::Guid::Parse(text); }},
  };
  return kinds;
}

}  // namespace

ListStorage& ListStorage::Instance() {
  static ListStorage instance;
  return instance;
}

std::string ListStorage::SerializeListToXml(const std::vector<Value>& list) {
  try {
    pugi::xml_document document;
    auto root = document.append_child(ListElement);
    for (const auto& value : list) {
      auto item = root.append_child(ItemElement);
      // Null has no entry in the table, so it is handled before the search and carries no text.
      if (value.IsEmpty()) {
        item.append_attribute(TypeAttribute) = "null";
        continue;
      }
      bool written = false;
      for (const auto& kind : Kinds()) {
        if (auto text = kind.Write(value)) {
          item.append_attribute(TypeAttribute) = kind.Name;
          item.append_child(pugi::node_pcdata).set_value(text->c_str());
          written = true;
          break;
        }
      }
      // Leaving out just this element would shift the positions of those after it, so the whole
      // list is given up.
      if (!written) return "";
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
  } catch (...) {
    return "";
  }
}

std::vector<Value> ListStorage::DeserializeXmlToList(const std::string& listAsXml) {
  try {
    pugi::xml_document document;
    // Line ends stay as they are, so texts come back unchanged.
    constexpr unsigned Options = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
    // The whitespace flag keeps a text of blanks only, such as two spaces, when it is all an
    // element holds; the parser's default would drop it.
    if (!document.load_buffer(listAsXml.data(), listAsXml.size(), Options))
      return {};
    auto root = document.child(ListElement);
    if (!root) return {};
    std::vector<Value> list;
    for (auto item : root.children(ItemElement)) {
      // A missing attribute reads as an empty text, which matches no kind and is refused below.
      std::string type = item.attribute(TypeAttribute).value();
      if (type == "null") {
        list.emplace_back();
        continue;
      }
      const Kind* kind = nullptr;
      for (const auto& candidate : Kinds())
        if (type == candidate.Name) kind = &candidate;
      if (!kind) return {};
      list.push_back(kind->Read(item.text().get()));
    }
    return list;
  } catch (...) {
    return {};
  }
}

}  // namespace Lumiva::Collection
