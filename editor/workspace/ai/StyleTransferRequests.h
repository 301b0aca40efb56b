#pragma once

#include <memory>
#include <string>

#include "network/ai/AIRequestManager.h"

namespace Lumiva::EditorStartedContext::ResourceItems {
class ResourceContext;
}

namespace LumivaPro::Editor {

// The style transfer's conversation with the AI service over one editor visit: the user's photo
// is uploaded once, shrunk on a copy; each style then names it.
class StyleTransferRequests {
 public:
  using File = std::shared_ptr<Lumiva::IO::VFile>;
  using Item = Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
  template <class T = void>
  using Task = Platform::Threading::Task<T>;

  // The text that marks a style picture of the user's own.
  static constexpr const char* MyStyle = "My Style";

  explicit StyleTransferRequests(std::shared_ptr<Network::AIRequestManager> manager);

  // The photo of `item` (its ItemVFile, under the photo id in SvgPath) in the chosen style: a
  // catalogue style by its address (AdditionalInfo), or "My Style", whose picture (EffectVfile) is
  // uploaded first. Fails with a clear error when the service gives no image.
  Task<File> GetStyleEffect(const Item& item, Platform::Threading::CancellationToken token);

  // The shrunk copy of the user's photo, once its upload succeeded.
  const File& ResizedPhoto() const { return resizedPhoto_; }
  bool StyleUploaded() const { return styleUploaded_; }

  // A copy of `picture` in the temporary folder at about 1,048,576 pixels, aspect kept, as JPEG;
  // the picture itself is never rewritten.
  static Task<File> ShrunkCopy(File picture, Platform::Threading::CancellationToken token);

 private:
  // Uploads a shrunk copy of `picture` under `id` and gives the copy.
  Task<File> UploadShrunk(File picture, std::string id, std::string requestId,
                          Platform::Threading::CancellationToken token);

  std::shared_ptr<Network::AIRequestManager> manager_;
  File resizedPhoto_;
  bool styleUploaded_ = false;
};

}  // namespace LumivaPro::Editor
