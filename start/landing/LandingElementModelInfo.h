#pragma once

#include <cstdint>
#include <string>

#include "shell/BindableBase.h"

namespace Lumiva::Models::Landing {

// What the start screen shows of one start tile: caption, icon name and size.
class LandingElementModelInfo : public BindableBase {
 public:
  const std::string& Title() const { return title_; }
  void Title(std::string value) { SetProperty(title_, std::move(value), "Title"); }
  // A key of the vector icon dictionary.
  const std::string& Thumbnail() const { return thumbnail_; }
  void Thumbnail(std::string value) { SetProperty(thumbnail_, std::move(value), "Thumbnail"); }
  std::int32_t Width() const { return width_; }
  void Width(std::int32_t value) { SetProperty(width_, value, "Width"); }
  std::int32_t Height() const { return height_; }
  void Height(std::int32_t value) { SetProperty(height_, value, "Height"); }

 private:
  std::string title_;
  std::string thumbnail_;
  std::int32_t width_ = 200;
  std::int32_t height_ = 50;
};

}  // namespace Lumiva::Models::Landing
