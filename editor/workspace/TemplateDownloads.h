#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/io/VFile.h"
#include "network/records/TemplateParts.h"
#include "network/records/TextTemplate.h"
#include "platform/threading/Task.h"

namespace LumivaPro::TemplatesResourceParser {

// What the template builders fetch: layer files through the shared downloader, and the catalogue
// items that layers name by resource id from the backend.
class TemplateDownloads final {
 public:
  using File = std::shared_ptr<Lumiva::IO::VFile>;

  TemplateDownloads() = delete;

  // The file of `address` through the shared downloader (its disk cache first), one at a time and
  // without cancellation. A missing or empty address fails with a format error naming `what`; no
  // registered downloader with an invalid-operation error; a failed download with the
  // downloader's failure. The downloader fetches only http and https addresses, so an address
  // naming a local file fails without reading it.
  static Platform::Threading::Task<File> DownloadAsync(Network::TemplateText address, std::string what);

  // The backend's catalogue item `resourceId`, the id sent as one escaped path segment; none when
  // the request layer gives no reply, the reply holds no item or cannot be read, and, when
  // success is required, when its status is not 2xx. A missing or empty id gives none without a
  // request: it would name the catalogue itself. A failure to send reaches the caller.
  // Whether an item in a reply that is not a success is taken.
  enum class ReplyStatus { AnyTaken, SuccessRequired };
  static Platform::Threading::Task<std::shared_ptr<Network::TextTemplate>> CatalogueItemAsync(
      Network::TemplateText resourceId, ReplyStatus status);
};

}  // namespace LumivaPro::TemplatesResourceParser
