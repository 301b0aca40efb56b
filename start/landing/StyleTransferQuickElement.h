/*
 * Opens the style-transfer tool on one photo, filling in what LandingQuickElement leaves to each
 * tile.
 */
#pragma once

#include <memory>
#include <string>

#include "start/landing/LandingQuickElement.h"

namespace LumivaPro::ViewModels::Landing {

// The style transfer tile: the photo for the style-transfer tool.
class StyleTransferQuickElement : public Lumiva::ViewModels::Landing::LandingQuickElement {
 public:
  explicit StyleTransferQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~StyleTransferQuickElement() override;

  LumivaPro::Editor::ToolKind ToolType() const override;
  std::string GroupTitle() const override;
  // ContextTask and FileList are aliases inherited from the Lumiva base, so they need no
  // qualification in this namespace.
  ContextTask Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) override;
};

}  // namespace LumivaPro::ViewModels::Landing
