#pragma once

#include <memory>
#include <string>

#include "start/landing/LandingQuickElement.h"

namespace Lumiva::ViewModels::Landing {

// The double exposure tile: two photos, the first a black-and-white background, the second
// screened over it.
class DoubleExposureQuickElement : public Lumiva::ViewModels::Landing::LandingQuickElement {
 public:
  explicit DoubleExposureQuickElement(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);
  ~DoubleExposureQuickElement() override;

  LumivaPro::Editor::ToolKind ToolType() const override;
  std::string GroupTitle() const override;
  ContextTask Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos) override;
  std::int32_t SelectedPhotosMaxCount() const override { return 2; }
  std::int32_t SelectedPhotosMinCount() const override { return 2; }
};

}  // namespace Lumiva::ViewModels::Landing
