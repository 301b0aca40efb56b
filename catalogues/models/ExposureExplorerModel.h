#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics/Color.h"
#include "platform/json/Json.h"
#include "shell/BindableBase.h"

namespace Lumiva::Models::ExplorerDataModels {

// Which tint of an exposure variant a colour text sets.
enum class ExposureLayer { Background, Overlay };

// One exposure variant of a packaged catalogue: the tints of its two layers as "R,G,B" texts,
// the overlay's blend mode and whether it shows in black and white.
class ExposureExplorerModel : public Lumiva::BindableBase {
 public:
  static const Platform::Json::Members<ExposureExplorerModel>& JsonMembers();

  const std::string& RgbOverlay() const { return rgbOverlay_; }
  void RgbOverlay(std::string value);
  const std::string& RgbBackground() const { return rgbBackground_; }
  void RgbBackground(std::string value);
  Platform::Graphics::Color RgbOverlayColor() const { return rgbOverlayColor_; }
  Platform::Graphics::Color RgbBackgroundColor() const { return rgbBackgroundColor_; }
  Platform::Graphics::Color RgbOverlayColorUi() const { return rgbOverlayColorUi_; }
  Platform::Graphics::Color RgbBackgroundColorUi() const { return rgbBackgroundColorUi_; }
  const std::string& BackgroundImage() const { return backgroundImage_; }
  void BackgroundImage(std::string value);
  const std::string& OverlayImage() const { return overlayImage_; }
  void OverlayImage(std::string value);
  double Scale() const { return scale_; }
  std::int32_t Id() const { return id_; }
  void Id(std::int32_t value);
  const std::string& Title() const { return title_; }
  // 1.0 for a title beginning "D", else -1.0; an empty title is a data error.
  void Title(std::string value);
  const std::string& BlendMode() const { return blendMode_; }
  void BlendMode(std::string value);
  bool BW() const { return bw_; }
  void BW(bool value);

  // "R,G,B" decimal bytes, blanks around each allowed, further parts ignored; an empty text
  // changes nothing. Fewer than three parts, a part that is no number or one outside 0 to 255 is
  // a format error and leaves the colour as it was.
  void SetColor(std::string_view text, ExposureLayer layer);
  // The colour's hue in whole degrees (0 to 359), 0 for a grey.
  static std::int32_t HueDegrees(Platform::Graphics::Color color);

 private:
  std::string rgbOverlay_;
  std::string rgbBackground_;
  Platform::Graphics::Color rgbOverlayColor_;
  Platform::Graphics::Color rgbBackgroundColor_;
  Platform::Graphics::Color rgbOverlayColorUi_;
  Platform::Graphics::Color rgbBackgroundColorUi_;
  std::string backgroundImage_;
  std::string overlayImage_;
  double scale_ = 0.0;
  std::int32_t id_ = 0;
  std::string title_;
  std::string blendMode_;
  bool bw_ = false;
};

}  // namespace Lumiva::Models::ExplorerDataModels
