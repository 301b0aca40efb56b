/*
 * Escapes plain text into JSON strings and tells whether a text already is a JSON array, which
 * lets the event writer choose between quoting a value and placing it as it is.
 */
#include "analytics/Common/JsonText.h"

#include "platform/json/Document.h"
#include "platform/json/Utf8.h"
#include "platform/runtime/Hex.h"

namespace LumivaPro::Analytics::Common {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::string JsonText::Quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Platform::Json::Utf8SequenceLength(text, i);
    // Only the one bad byte is replaced and reading resumes at the next, so the neighbours of a
    // stray 0xFF survive.
    if (length == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    if (length > 1) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i++]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          Platform::Runtime::Hex::AppendByte(out, c);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
  return out;
}

bool JsonText::IsArray(std::string_view text) {
  // This cheap test spares ordinary texts the parser, and refuses an array with blanks around it.
  if (!text.starts_with('[') || !text.ends_with(']')) return false;
  try {
    auto document = Platform::Json::Document::Parse(text);
    // "[1,2]" passes; "[draft]" gets this far but does not parse, and the catch gives false.
    return !document.IsEmpty() && document.Root().GetKind() == Platform::Json::Node::Kind::Array;
  } catch (...) {
    return false;
  }
}

}  // namespace LumivaPro::Analytics::Common
