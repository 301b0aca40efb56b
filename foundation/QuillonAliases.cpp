/*
 * Builds request addresses for the image-resize service on a process-wide base address that can be
 * replaced at run time.
 */
#include "foundation/QuillonAliases.h"

#include "platform/net/PercentEncoding.h"
#include "platform/runtime/GlobalSlot.h"

namespace Lumiva {

namespace {
Platform::Runtime::GlobalSlot<std::string> g_resizeBase{"https://img.lumiva.app/resize/"};

std::string Escaped(const std::string& text) { return Platform::Net::PercentEncoding::EncodeUriComponent(text); }
}  // namespace

std::string QuillonAliases::ResizeUrl(const std::string& address, int ratio, const std::string& to,
                                      int quality) {
  // Only the two texts are escaped, as the numbers cannot hold reserved characters: an address
  // "a?b&c" goes in as "a%3Fb%26c" and stays one parameter.
  return ResizeBaseAddress() + "?url=" + Escaped(address) + "&r=" + std::to_string(ratio) + "&to=" + Escaped(to) +
         "&q=" + std::to_string(quality) + "&progressive=1";
}

std::string QuillonAliases::ResizeBaseAddress() { return g_resizeBase.Get(); }

void QuillonAliases::ResizeBaseAddress(std::string baseAddress) { g_resizeBase.Set(std::move(baseAddress)); }

}  // namespace Lumiva
