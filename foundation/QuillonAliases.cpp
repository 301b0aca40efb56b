#include "foundation/QuillonAliases.h"

#include <mutex>

namespace Lumiva {

namespace {
std::mutex g_resizeMutex;
std::string g_resizeBase = "https://img.lumiva.app/resize/";

// RFC 3986 unreserved characters stay; every other byte becomes %XX.
std::string EscapeDataString(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}
}  // namespace

std::string QuillonAliases::ResizeUrl(const std::string& address, int ratio, const std::string& to,
                                      int quality) {
  return ResizeBaseAddress() + "?url=" + EscapeDataString(address) + "&r=" + std::to_string(ratio) +
         "&to=" + EscapeDataString(to) + "&q=" + std::to_string(quality) + "&progressive=1";
}

std::string QuillonAliases::ResizeBaseAddress() {
  std::lock_guard lock(g_resizeMutex);
  return g_resizeBase;
}

void QuillonAliases::ResizeBaseAddress(std::string baseAddress) {
  std::lock_guard lock(g_resizeMutex);
  g_resizeBase = std::move(baseAddress);
}

}  // namespace Lumiva
