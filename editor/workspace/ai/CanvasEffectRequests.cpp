/*
 * Prepares a photo for the AI service and asks for face collages made from it. The photo is
 * measured, scaled down when its larger side passes MaxSide, uploaded, and its landmarks are
 * requested; a collage request then refers to it by photo id and resized size. The two coroutines
 * share those values through the members, so UploadAndLandmarks has to finish before FaceCollage
 * is called.
 */
#include "editor/workspace/ai/CanvasEffectRequests.h"

#include <algorithm>

#include "editor/workspace/ai/AIToolRequests.h"
#include "editor/workspace/ai/AIToolSources.h"
#include "foundation/io/VFile.h"
#include "network/requests/LumivaRequestConnection.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "platform/runtime/CheckedTruncate.h"
#include "platform/runtime/Exceptions.h"
#include "shell/services/ImageService.h"

namespace LumivaPro::Editor {

using Platform::Runtime::CheckedTruncate;
using Platform::Runtime::TruncatedArgument;
using Platform::Threading::CancellationToken;

CanvasEffectRequests::CanvasEffectRequests(std::shared_ptr<Network::AIRequestManager> manager)
    : manager_(std::move(manager)) {}

CanvasMatchType CanvasEffectRequests::MatchTypeOf(float fontSize) {
  // The fraction is dropped before the lookup, so a font size of 2.9 asks for part number 2.
  const auto number = CheckedTruncate<std::int64_t>(fontSize, TruncatedArgument{"FontSize"});
  const auto part = CanvasMatchTypeFromNumber(number);
  if (!part) throw Platform::Runtime::ArgumentOutOfRangeException("FontSize", "No face part has the number " + std::to_string(number) + ".");
  return *part;
}

CanvasEffectRequests::Task<void> CanvasEffectRequests::UploadAndLandmarks(File photo, CancellationToken token) {
  // After a success the call ends here, before the photo is even looked at; the sizes, scale and
  // id of that upload stay in force.
  if (uploaded_) co_return;
  if (!photo) throw Platform::Runtime::ArgumentNullException("photo");
  // Ids are taken in a fixed order: photo id, upload request id, then the landmarks request id
  // further down. A scripted GUID source has to supply them in that order.
  const std::string photoId = AIToolSources::NewGuidText();
  const std::string uploadId = AIToolSources::NewGuidText();

  auto measuring = photo->GetSize();
  const auto size = co_await measuring;
  const auto width = CheckedTruncate<std::int32_t>(size.Width, TruncatedArgument{"width"});
  const auto height = CheckedTruncate<std::int32_t>(size.Height, TruncatedArgument{"height"});
  std::int32_t resizedWidth = width, resizedHeight = height;
  float scale = 1.0F;
  File resized = photo;
  const float larger = static_cast<float>(std::max(width, height));
  // The photo is only ever scaled down; a larger side of exactly 1024 leaves it as it is with
  // scale 1. A 2048 by 1001 photo gets scale 0.5 and becomes 1024 by 500, since 500.5 is
  // truncated.
  if (larger > MaxSide) {
    scale = MaxSide / larger;
    // The larger side is set to MaxSide itself instead of scale times the side, so float rounding
    // followed by truncation cannot make it 1023. A square photo takes this branch.
    if (height >= width) {
      resizedHeight = static_cast<std::int32_t>(MaxSide);
      resizedWidth = CheckedTruncate<std::int32_t>(scale * static_cast<float>(width), TruncatedArgument{"width"});
    } else {
      resizedWidth = static_cast<std::int32_t>(MaxSide);
      resizedHeight = CheckedTruncate<std::int32_t>(scale * static_cast<float>(height), TruncatedArgument{"height"});
    }
    auto resizing = Lumiva::Services::ImageService::ResizeImage(
        photo, Platform::UI::Size{static_cast<double>(resizedWidth), static_cast<double>(resizedHeight)});
    resized = co_await resizing;
  }
  // Last cancellation check before the members change: an attempt cancelled while measuring or
  // resizing leaves the previous values in place.
  token.ThrowIfCancellationRequested();
  // The sizes and scale are this attempt's, whatever the one before it was.
  sourceWidth_ = width;
  sourceHeight_ = height;
  resizedWidth_ = resizedWidth;
  resizedHeight_ = resizedHeight;
  scale_ = scale;
  resized_ = resized;
  // From here PhotoId() and the sizes describe this attempt although nothing has been sent yet.
  // Uploaded() is what tells whether the attempt completed.
  photoId_ = photoId;

  auto upload = NewAIToolController(Network::LumivaRequestUrlConstructor::GetPhoto, uploadId);
  auto uploading = manager_->UploadPhoto(upload, photoId, resized, token);
  co_await uploading;
  // The landmarks request names the photo by id, so it has to wait until the upload has been
  // awaited.
  auto landmarks = NewAIToolController(Network::LumivaRequestConnection::GetFaceLandmarks,
                                       AIToolSources::NewGuidText(), {{"photo_id", photoId}});
  landmarks->RequestType(Network::RequestType::Get);
  auto asking = manager_->GetFaceLandmarks(landmarks, token);
  co_await asking;
  token.ThrowIfCancellationRequested();
  // Reached only when both requests ended without an exception and the token was not cancelled;
  // otherwise the next call repeats everything.
  uploaded_ = true;
}

CanvasEffectRequests::Task<CanvasEffectRequests::Collage> CanvasEffectRequests::FaceCollage(CanvasMatchType part,
                                                                                           CancellationToken token) {
  // Four numbers are drawn, both bounds inclusive, in the order category, random factor, template,
  // mask; a scripted number source must answer in that order. The cast relies on CanvasCategory
  // having a value for each number from 0 to 4.
  const std::string category(NameOf(static_cast<CanvasCategory>(AIToolSources::NextInt(0, 4))));
  const std::string randomFactor = std::to_string(AIToolSources::NextInt(0, 6));
  const std::string collageTemplate = std::to_string(AIToolSources::NextInt(0, 2));
  const std::string collageMask = std::to_string(AIToolSources::NextInt(0, 17));
  // The landmarks are named by the photo id, as there is no separate landmarks id. Width and
  // height are those of the resized picture, because that is the one that was uploaded.
  auto controller = NewAIToolController(Network::LumivaRequestConnection::GetFaceCollage, AIToolSources::NewGuidText(),
                                        {{"landmarks_id", photoId_},
                                         {"width", std::to_string(resizedWidth_)},
                                         {"height", std::to_string(resizedHeight_)},
                                         {"warp_inplace", "true"},
                                         {"categories", category},
                                         {"match_type", std::string(NameOf(part))},
                                         {"random_factor", randomFactor},
                                         {"template", collageTemplate},
                                         {"collage_mask", collageMask}});
  auto asking = manager_->GetFaceCollage(controller, token);
  auto result = co_await asking;
  // A missing reply and a reply with an empty first part are both failures, so a caller may use
  // the first part without testing it.
  if (!result || !result->first) {
    throw Platform::Runtime::InvalidOperationException("The face collage came back without a result.");
  }
  co_return *result;
}

}  // namespace LumivaPro::Editor
