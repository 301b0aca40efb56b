/*
 * Sorts a picture address by its form, then turns it into a file. GetFileAsync runs Check first,
 * so a refused form ends in an exception before a download or file object is started. Web
 * addresses go to the shop downloader; whatever else passed Check is wrapped in a VFile.
 */
#include "editor/document/PatternAddress.h"

#include "foundation/io/VFile.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/PathResolver.h"

namespace LumivaPro::Editor {

using Platform::Storage::PathResolver;

bool PatternAddress::IsWebAddress(std::string_view address) {
  return address.find("https://") != std::string_view::npos || address.find("http://") != std::string_view::npos;
}

void PatternAddress::Check(std::string_view address, AddressOrigin origin) {
  if (IsWebAddress(address)) return;
  if (PathResolver::IsApplicationUri(address)) {
    // Resolving refuses an address that would leave its folder.
    (void)PathResolver::FromApplicationUri(address);
    return;
  }
  // A zero character would end the path early wherever it is handled as a C string, so such a path
  // is refused.
  if (origin == AddressOrigin::UserPick && address.starts_with('/') && address.find('\0') == std::string_view::npos)
    return;
  throw Platform::Runtime::ArgumentException("A picture address of this form is refused: '" + std::string(address) + "'",
                                             "address");
}

Platform::Threading::Task<std::shared_ptr<Lumiva::IO::VFile>> PatternAddress::GetFileAsync(
    std::string address, AddressOrigin origin, Platform::Threading::CancellationToken token) {
  Check(address, origin);
  // The coroutine owns its copy of the address, so the text outlives this wait.
  if (IsWebAddress(address)) co_return co_await LumivaPro::Network::IGeneralDownloader::Shop()->GetObjectAsync(address, token);
  co_return std::make_shared<Lumiva::IO::VFile>(address);
}

}  // namespace LumivaPro::Editor
