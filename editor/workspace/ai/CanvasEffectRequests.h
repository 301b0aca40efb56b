#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/workspace/CanvasMatchType.h"
#include "network/ai/AIRequestManager.h"

namespace LumivaPro::Editor {

// The canvas effect's conversation with the AI service over one editor visit: the photo is
// uploaded and its face landmarks requested once, then each face collage names them.
class CanvasEffectRequests {
 public:
  using File = std::shared_ptr<Lumiva::IO::VFile>;
  using Collage = Network::AIRequestManager::FaceCollage;
  template <class T = void>
  using Task = Platform::Threading::Task<T>;

  explicit CanvasEffectRequests(std::shared_ptr<Network::AIRequestManager> manager);

  // The face part whose number is the integer part of `fontSize`; an argument error otherwise.
  static CanvasMatchType MatchTypeOf(float fontSize);

  // Uploads `photo` (at most 1024 pixels on its larger side) under a new photo id and requests
  // its landmarks, unless that already succeeded in this visit. Only success marks it uploaded,
  // so a failed attempt starts over with a new id next time.
  Task<void> UploadAndLandmarks(File photo, Platform::Threading::CancellationToken token);
  // The collage of the uploaded photo for `part` in a random art category; fails when the reply
  // has no result.
  Task<Collage> FaceCollage(CanvasMatchType part, Platform::Threading::CancellationToken token);

  bool Uploaded() const { return uploaded_; }
  // Resized size ÷ source size of the uploaded photo.
  float Scale() const { return scale_; }
  void Scale(float value) { scale_ = value; }
  const std::string& PhotoId() const { return photoId_; }
  std::int32_t ResizedWidth() const { return resizedWidth_; }
  std::int32_t ResizedHeight() const { return resizedHeight_; }

  static constexpr float MaxSide = 1024.0F;

 private:
  std::shared_ptr<Network::AIRequestManager> manager_;
  bool uploaded_ = false;
  float scale_ = 1.0F;
  std::string photoId_;
  std::int32_t sourceWidth_ = 0, sourceHeight_ = 0;
  std::int32_t resizedWidth_ = 0, resizedHeight_ = 0;
  File resized_;
};

}  // namespace LumivaPro::Editor
