#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/document/UImage.h"
#include "editor/workspace/models/ImageQuality.h"
#include "foundation/io/VFile.h"
#include "platform/net/Uri.h"
#include "platform/threading/Task.h"
#include "shell/BindableBase.h"

namespace Lumiva::ViewModels {

// The choices of the share dialog (photo or sticker, public, free to edit, title, format and
// size) and the upload of the finished picture to the user's profile. User-interface thread.
class ShareScreenViewModel : public BindableBase {
 public:
  using File = std::shared_ptr<IO::VFile>;

  static constexpr const char* FreeToEditTag = "#freetoedit";

  ShareScreenViewModel();
  ~ShareScreenViewModel() override;

  const File& SourceImage() const { return sourceImage_; }
  void SourceImage(File value) { SetProperty(sourceImage_, std::move(value), "SourceImage"); }
  Inkor::ImageType ImageType() const { return imageType_; }
  void ImageType(Inkor::ImageType value) { imageType_ = value; }
  const std::shared_ptr<LumivaPro::Models::ImageQuality>& ImageQuality() const { return imageQuality_; }
  void ImageQuality(std::shared_ptr<LumivaPro::Models::ImageQuality> value) { imageQuality_ = std::move(value); }
  const std::string& Title() const { return title_; }
  void Title(std::string value) { SetProperty(title_, std::move(value), "Title"); }
  const std::string& HiddenTags() const { return hiddenTags_; }
  void HiddenTags(std::string value) { hiddenTags_ = std::move(value); }

  bool IsPublic() const { return isPublic_; }
  void IsPublic(bool value);
  bool IsSticker() const { return isSticker_; }
  void IsSticker(bool value);
  // Never for a private upload; always for a public sticker; else the stored choice.
  bool IsFTE() const;
  // Stores the choice and tags the title with "#freetoedit", or takes every such tag out.
  void IsFTE(bool value);

  // The signed-in user's page on the maker's site; none without a user or a configured site.
  std::optional<Platform::Net::Uri> UserUri() const;

  // Encodes the picture at the chosen size and format into a temporary file, deleted again in
  // every outcome, and uploads it. True when the server's reply says "success". Send and encode
  // failures propagate; a second call while one runs fails with an invalid-operation error.
  Platform::Threading::Task<bool> Share();
  bool IsSharing() const { return isSharing_; }
  // Opens UserUri in the browser; without one nothing is launched.
  void OpenUserWebPage();

  // The upload's file name: seconds since 2000 (local time), "_uploadimage.", "png" or "jpg".
  std::string UploadName() const;

 private:
  std::shared_ptr<ShareScreenViewModel> Self();

  File sourceImage_;
  Inkor::ImageType imageType_ = Inkor::ImageType::Png;
  std::shared_ptr<LumivaPro::Models::ImageQuality> imageQuality_;
  std::string title_;
  std::string hiddenTags_;
  bool isPublic_ = false;
  bool isSticker_ = false;
  bool isFte_ = false;
  bool isSharing_ = false;
};

}  // namespace Lumiva::ViewModels
