#pragma once

#include <memory>

#include "editor/document/plugins/PhotoEraser.h"

namespace LumivaPro::Editor {

// An eraser with a stamp picture: it paints the resource's own file back through a soft round
// texture. Nothing makes one yet; it leaves the sprite's kept picture alone.
class BrushEraser : public PhotoEraser {
 public:
  using PhotoEraser::PhotoEraser;

  static constexpr const char* TexturePath = "ms-appx:///Assets\\Brushes\\texture_20.png";

  void SetEraseImage(std::shared_ptr<Inkora::XUImage> image) override;
  Platform::Threading::Task<> Initialise() override;

 private:
  // The engine holds pictures only weakly through their wrappers; these keep them.
  std::shared_ptr<Inkor::UImage> texture_;
  std::shared_ptr<Inkor::UImage> resource_;
};

}  // namespace LumivaPro::Editor
