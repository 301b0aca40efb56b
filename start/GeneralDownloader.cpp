#include "start/GeneralDownloader.h"

#include "platform/net/WebException.h"

namespace Lumiva::AppManager {

using Platform::Threading::CancellationToken;
using Platform::Threading::Task;

Task<GeneralDownloader::File> GeneralDownloader::GetObjectAsync(std::string key, CancellationToken token) {
  return GetAsync(Node(), std::move(key), std::move(token));
}

Task<GeneralDownloader::File> GeneralDownloader::GetAsync(std::shared_ptr<FileNode> node, std::string key,
                                                          CancellationToken token) {
  // The chain answers every failure with no file; callers need to know the download failed.
  auto file = co_await node->GetObjectAsync(key, token).ConfigureAwait(false);
  token.ThrowIfCancellationRequested();
  if (!file) throw Platform::Net::WebException("The file could not be downloaded.");
  co_return file;
}

}  // namespace Lumiva::AppManager
