#pragma once

#include "editor/workspace/selectors/TemplateSlots.h"

namespace LumivaPro::DataTemplateSelectors {

// The thumbnail of a layer row by the kind of picture it holds: a bitmap, an address or an SVG.
class BannerTemplateSelector : public TemplateSlots<3> {
 public:
  enum : std::size_t { BannerWB, BannerURI, BannerSVG };

 protected:
  std::shared_ptr<Platform::UI::DataTemplate> SelectTemplateCore(
      const Platform::Runtime::Value& item, const std::shared_ptr<Platform::UI::DependencyObject>& container) override;
  using TemplateSlots::SelectTemplateCore;
};

}  // namespace LumivaPro::DataTemplateSelectors
