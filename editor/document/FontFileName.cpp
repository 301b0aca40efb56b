/*
 * Derives the stored name of a downloaded font from its family and address. For settles the
 * extension first, so a refused address fails before the family is reduced or a digest computed.
 */
#include "editor/document/FontFileName.h"

#include "platform/net/Uri.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/security/Hasher.h"
#include "platform/storage/SafeNameComponent.h"

namespace LumivaPro::Editor {

std::string FontFileName::Extension(std::string_view address) {
  const auto uri = Platform::Net::Uri::TryCreate(address);
  if (!uri) throw Platform::Runtime::ArgumentException("'" + std::string(address) + "' is no font address", "address");
  const std::string path = Platform::Net::Uri::UnescapeDataString(uri->AbsolutePath());
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  std::string extension;
  // A dot counts only in the last path segment: in "/v1.2/font" the last dot precedes the last
  // slash, so the extension stays empty and is refused below.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    extension = Platform::Runtime::Ascii::ToLower(std::string_view(path).substr(dot));
  if (extension != ".ttf" && extension != ".otf") {
    throw Platform::Runtime::ArgumentException(
        "A font file must end in .ttf or .otf: '" + std::string(address) + "'", "address");
  }
  return extension;
}

std::string FontFileName::For(std::string_view family, std::string_view address) {
  const std::string extension = Extension(address);
  const std::string name = Platform::Storage::SafeNameComponent(family);
  if (name.empty()) {
    throw Platform::Runtime::ArgumentException("The font family '" + std::string(family) + "' names no file",
                                               "family");
  }
  // The digest covers the whole address, query included, so two addresses that differ only in
  // their query still get different names.
  const std::string digest = Platform::Security::Hasher::ComputeHex(Platform::Security::HashAlgorithm::Sha256, address);
  return name + "-" + digest.substr(0, 8) + extension;
}

}  // namespace LumivaPro::Editor
