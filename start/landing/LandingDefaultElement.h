#pragma once

#include <cstdint>
#include <memory>

#include "start/landing/LandingToolsViewModelBase.h"

namespace Lumiva::ViewModels::Landing {

// The plain editor tile: up to 100 photos over a blank canvas, opening on the photo tool. Each
// further photo's layer is numbered on from the tile's counter, which never goes back.
class LandingDefaultElement : public LandingToolsViewModelBase {
 public:
  explicit LandingDefaultElement(std::shared_ptr<Services::ICommonServices> commonServices);
  ~LandingDefaultElement() override;

  std::int32_t SelectedPhotosMaxCount() const override { return 100; }
  // The default context over the canvas and `photos`, for a first photo of `width` x `height`.
  Context Init(std::uint32_t width, std::uint32_t height, const std::shared_ptr<FileList>& photos);

 protected:
  ContextTask SetUpContext(Platform::Runtime::Value content) override;

 private:
  std::int32_t _photoInde = 1;
};

}  // namespace Lumiva::ViewModels::Landing
