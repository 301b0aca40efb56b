/*
 * Gives a brush a picture and the mode it is blended with, and registers the names of the graphics
 * layer's blend modes. The picture starts empty and the mode at Multiply.
 */
#include "platform/ui/media/ImageBlendBrush.h"

#include "platform/ui/media/ImageSource.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// Marked for rendering only, where Image's Source also affects the measure: a brush fills an area
// whose size is set elsewhere.
PLATFORM_UI_PROPERTY(ImageBlendBrush, std::shared_ptr<ImageSource>, Source, PropertyMetadata(Runtime::Value(), PropertyOptions::AffectsRender))
PLATFORM_UI_PROPERTY(ImageBlendBrush, Graphics::BlendMode, Mode, PropertyMetadata(Graphics::BlendMode::Multiply, PropertyOptions::AffectsRender))

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::Graphics::BlendMode) {
  using Platform::Graphics::BlendMode;
  // Each name is spelled as its enumerator. A mode added to the enum needs a row here as well to
  // be registered by name.
  const std::pair<const char*, BlendMode> names[] = {
      {"Multiply", BlendMode::Multiply},       {"Screen", BlendMode::Screen},
      {"Darken", BlendMode::Darken},           {"Lighten", BlendMode::Lighten},
      {"Dissolve", BlendMode::Dissolve},       {"ColorBurn", BlendMode::ColorBurn},
      {"LinearBurn", BlendMode::LinearBurn},   {"DarkerColor", BlendMode::DarkerColor},
      {"LighterColor", BlendMode::LighterColor}, {"ColorDodge", BlendMode::ColorDodge},
      {"LinearDodge", BlendMode::LinearDodge}, {"Overlay", BlendMode::Overlay},
      {"SoftLight", BlendMode::SoftLight},     {"HardLight", BlendMode::HardLight},
      {"VividLight", BlendMode::VividLight},   {"LinearLight", BlendMode::LinearLight},
      {"PinLight", BlendMode::PinLight},       {"HardMix", BlendMode::HardMix},
      {"Difference", BlendMode::Difference},   {"Exclusion", BlendMode::Exclusion},
      {"Hue", BlendMode::Hue},                 {"Saturation", BlendMode::Saturation},
      {"Color", BlendMode::Color},             {"Luminosity", BlendMode::Luminosity},
      {"Subtract", BlendMode::Subtract},       {"Division", BlendMode::Division},
  };
  // The table ends with this function, but the names are string literals and last as long as the
  // program.
  for (const auto& [name, mode] : names) type.Member(name, mode);
}

PLATFORM_TYPE(Platform::UI::ImageBlendBrush) {
  using namespace Platform::UI;
  // Opacity comes from Brush, so just the two properties added here are registered below.
  type.Base<Brush>();
  RegisterProperty(type, ImageBlendBrush::SourceProperty(), &ImageBlendBrush::Source, &ImageBlendBrush::Source);
  RegisterProperty(type, ImageBlendBrush::ModeProperty(), &ImageBlendBrush::Mode, &ImageBlendBrush::Mode);
}
