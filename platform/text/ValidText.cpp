/*
 * Returns valid text unchanged, and otherwise repairs the stretches between NULs separately and
 * joins them with U+FFFD.
 */
#include "platform/text/ValidText.h"

#include <glib.h>

#include <memory>

namespace Platform::Text {

std::string ValidText(std::string_view text) {
  if (text.find('\0') == std::string_view::npos &&
      g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    return std::string(text);
  }
  std::string out;
  // "a\0b" gives "a", U+FFFD, "b"; the last stretch ends at text.size() and may be empty.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t nul = std::min(text.find('\0', start), text.size());
    const std::unique_ptr<gchar, decltype(&g_free)> valid(
        g_utf8_make_valid(text.data() + start, static_cast<gssize>(nul - start)), &g_free);
    out += valid.get();
    if (nul == text.size()) break;
    out += "\xef\xbf\xbd";
    start = nul + 1;
  }
  return out;
}

}  // namespace Platform::Text
