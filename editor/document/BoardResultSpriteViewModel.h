#pragma once

#include <cstdint>
#include <memory>

#include "editor/document/TransformSpriteBase.h"

namespace LumivaPro::Editor {

// What the AI result kinds (magic, style transfer) share: the result picture in the sprite's
// layer over the whole board, and a second engine image of it from which the erasers take their
// copies, so that a new result after erasing starts whole. The file is decoded once per result.
class BoardResultSpriteViewModel : public StaticSpriteViewModel {
 public:
  using StaticSpriteViewModel::StaticSpriteViewModel;

  // Shows another result: eraser strokes still waiting go, the picture, the banner and the
  // erasers' source are replaced. Of two results chosen in a row the later one wins.
  Task ApplySettingsOnSprite(Resource resource) override;
  // The board's size, whatever the picture's.
  void SetInitialSize(float pixelWidth, float pixelHeight) override;
  void DisposeAdditionalResources() override;
  Task CreateLayerItemModelAsync(Resource resource) override;
  Platform::Threading::Task<Image> GenerateTexture(Resource resource) override;
  Task AdjustAndAddDxLayer() override;
  // A new copy of the result at every call.
  Platform::Threading::Task<std::shared_ptr<Inkora::XUImage>> GetDrawableImage() override;
  bool PersonInvertMode() const override { return true; }

 private:
  // The file of the first result; later results do not replace it.
  std::shared_ptr<Lumiva::IO::VFile> file_;
  std::shared_ptr<Inkora::XUImage> drawingImage_;
  std::uint64_t resultRequest_ = 0;
};

}  // namespace LumivaPro::Editor
