/*
 * Converts between raw bytes and their percent-encoded form, one byte at a time in a single pass,
 * so a multi-byte UTF-8 character becomes several escapes.
 */
#include "platform/net/PercentEncoding.h"

#include "platform/runtime/Ascii.h"
#include "platform/runtime/Hex.h"

namespace Platform::Net {

std::string PercentEncoding::Encode(std::string_view text, std::string_view kept, Space space) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    // Kept characters are tested before the blank, so a blank listed in `kept` stays a blank even
    // with Space::Plus. A zero byte is escaped even if `kept` contains one.
    if (Runtime::Ascii::IsAlphanumeric(static_cast<char>(c)) || (c != 0 && kept.find(static_cast<char>(c)) != std::string_view::npos)) {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ' && space == Space::Plus) {
      out.push_back('+');
    } else {
      out.push_back('%');
      Runtime::Hex::AppendByte(out, c, Runtime::HexCase::Upper);
    }
  }
  return out;
}

std::string PercentEncoding::Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Output is not scanned again: "%2541" becomes "%41", not "A". A cut-off "%4" at the end is
    // copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = Runtime::Hex::DigitValue(text[i + 1]);
      const int low = Runtime::Hex::DigitValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace Platform::Net
