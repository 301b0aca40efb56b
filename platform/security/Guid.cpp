/*
 * Makes, reads and prints 16-byte identifiers through libuuid. TryParse brings the accepted
 * spellings to one hyphenated form for uuid_parse, and Parse turns its empty result into an
 * exception. The hash uses the same bytes that equality compares, so equal identifiers hash alike.
 */
#include "platform/security/Guid.h"

#include <uuid/uuid.h>

#include <cstring>

#include "platform/runtime/Exceptions.h"

namespace Platform::Security {

// libuuid reads and writes through a bare pointer, so the array must be exactly as large as
// uuid_t.
static_assert(sizeof(uuid_t) == sizeof(Guid::Bytes));

Guid Guid::NewGuid() {
  Bytes bytes;
  uuid_generate_random(bytes.data());
  return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) noexcept {
  // Only the 36-character form may stand in braces: 32 digits in braces make 34 characters and are
  // refused below.
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  char canonical[37];
  if (text.size() == 36) {
    std::memcpy(canonical, text.data(), 36);
  } else if (text.size() == 32) {
    // Put the hyphens in, so one parser checks every form (a hyphen among the digits fails there).
    std::size_t from = 0, to = 0;
    for (std::size_t group : {8, 4, 4, 4, 12}) {
      // The groups start at 0, 9, 14, 19 and 24, so the text ends at 36.
      if (to > 0) canonical[to++] = '-';
      std::memcpy(canonical + to, text.data() + from, group);
      from += group;
      to += group;
    }
  } else {
    return std::nullopt;
  }
  canonical[36] = '\0';
  Bytes bytes;
  if (uuid_parse(canonical, bytes.data()) != 0) return std::nullopt;
  return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
  if (auto guid = TryParse(text)) return *guid;
  throw Runtime::FormatException("\"" + std::string(text) + "\" is not a GUID.");
}

std::string Guid::ToString() const {
  char text[37];
  uuid_unparse_lower(bytes_.data(), text);
  return std::string(text, 36);
}

}  // namespace Platform::Security

std::size_t std::hash<Platform::Security::Guid>::operator()(const Platform::Security::Guid& guid) const noexcept {
  return std::hash<std::string_view>()(
      std::string_view(reinterpret_cast<const char*>(guid.ToBytes().data()), guid.ToBytes().size()));
}
