/*
 * Turns a style item into a styled picture by uploading what the service needs and then requesting
 * the transfer. The first successful call uploads a shrunk copy of the user's photo and keeps it
 * in resizedPhoto_, which spares later calls that upload. A style picture of the user's own is
 * uploaded on every call that uses one, and styleUploaded_ holds only for the length of that call.
 */
#include "editor/workspace/ai/StyleTransferRequests.h"

#include "editor/document/ResourceContext.h"
#include "editor/workspace/ai/AIToolRequests.h"
#include "editor/workspace/ai/AIToolSources.h"
#include "foundation/io/TempStream.h"
#include "foundation/io/VFile.h"
#include "network/requests/LumivaRequestConnection.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "platform/runtime/Exceptions.h"
#include "shell/services/ImageService.h"

namespace LumivaPro::Editor {

using Platform::Threading::CancellationToken;

namespace {

// Clears the style flag however the selection ends.
class StyleFlagReset {
 public:
  // Keeps a reference to the flag, so the object that owns the flag must outlive the coroutine
  // holding this guard.
  explicit StyleFlagReset(bool& flag) : flag_(flag) {}
  ~StyleFlagReset() { flag_ = false; }
  // Not copyable, because the destructor of a copy would clear the flag while the call is still
  // using it.
  StyleFlagReset(const StyleFlagReset&) = delete;
  StyleFlagReset& operator=(const StyleFlagReset&) = delete;

 private:
  bool& flag_;
};

}  // namespace

StyleTransferRequests::StyleTransferRequests(std::shared_ptr<Network::AIRequestManager> manager)
    : manager_(std::move(manager)) {}

StyleTransferRequests::Task<StyleTransferRequests::File> StyleTransferRequests::ShrunkCopy(File picture,
                                                                                           CancellationToken token) {
  if (!picture) throw Platform::Runtime::ArgumentNullException("picture");
  // The new GUID keeps repeated copies of the same picture from sharing a file name. It is taken
  // directly from Guid and not from AIToolSources, so it uses up none of a test's scripted ids.
  const std::string name = Lumiva::IO::TempStream::GenerateTempFilePath("ai-" + Platform::Security::Guid::NewGuid().ToString() +
                                                                        picture->FileExtension());
  auto copying = picture->CopyFileAsync(name, token);
  auto copy = co_await copying;
  auto shrinking = Lumiva::Services::ImageService::ResizeImageIfLarge(copy, false);
  co_return co_await shrinking;
}

StyleTransferRequests::Task<StyleTransferRequests::File> StyleTransferRequests::UploadShrunk(File picture, std::string id,
                                                                                             std::string requestId,
                                                                                             CancellationToken token) {
  auto shrinking = ShrunkCopy(std::move(picture), token);
  auto shrunk = co_await shrinking;
  auto upload = NewAIToolController(Network::LumivaRequestUrlConstructor::GetPhoto, std::move(requestId));
  auto uploading = manager_->UploadPhoto(upload, std::move(id), shrunk, token);
  co_await uploading;
  // The copy is handed back only after the upload was awaited; a failed upload leaves by exception
  // and the caller stores nothing.
  co_return shrunk;
}

StyleTransferRequests::Task<StyleTransferRequests::File> StyleTransferRequests::GetStyleEffect(
    const Item& item, CancellationToken token) {
  // Declared before the first check so that every way out, including the exception below, clears
  // the flag. The item is held by reference and read again after the awaits, so the caller must
  // keep it alive until the task ends.
  StyleFlagReset resetStyleFlag(styleUploaded_);
  if (!item.SvgPath || item.SvgPath->empty()) throw Platform::Runtime::ArgumentException("The style item names no photo id.", "SvgPath");
  const std::string photoId = *item.SvgPath;
  // Both ids are taken on every call, even when no upload uses them. A scripted source next
  // supplies the style upload's request id, if there is one, and then the transfer's.
  const std::string requestId = AIToolSources::NewGuidText();
  const std::string styleId = AIToolSources::NewGuidText();

  // Later calls skip this upload but still send their own SvgPath as the original photo id, so all
  // items given to one object must carry the same photo id.
  if (!resizedPhoto_) {
    auto uploading = UploadShrunk(item.ItemVFile, photoId, requestId, token);
    // Only a photo the service received is named by later styles.
    resizedPhoto_ = co_await uploading;
  }
  if (item.Text == MyStyle) {
    auto uploading = UploadShrunk(item.EffectVfile, styleId, AIToolSources::NewGuidText(), token);
    co_await uploading;
    styleUploaded_ = true;
  }
  auto transfer = NewAIToolController(Network::LumivaRequestConnection::GetStyleTransferItem,
                                      AIToolSources::NewGuidText(), {{"original_photo_id", photoId}});
  // Exactly one of the two style properties is sent: the id of the picture just uploaded, or the
  // catalogue address, which is "" when the item has none.
  if (styleUploaded_) transfer->RequestProperties()->Add("style_photo_id", styleId);
  else transfer->RequestProperties()->Add("style_photo_url", item.AdditionalInfo.value_or(""));
  transfer->RequestProperties()->Add("skip_upsample", "false");
  auto transferring = manager_->GetStyleTransferPhoto(transfer, token);
  auto styled = co_await transferring;
  // Checked before the result, so that a cancelled call reports the cancellation and not a missing
  // image.
  token.ThrowIfCancellationRequested();
  if (!styled) throw Platform::Runtime::InvalidOperationException("The style transfer gave no image.");
  co_return styled;
}

}  // namespace LumivaPro::Editor
