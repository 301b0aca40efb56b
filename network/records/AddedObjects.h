/*
 * Declares a plain value struct that holds the settings of every layer kind side by side, with the
 * Type text telling the kinds apart. The nested parts are optional, so a missing part can be told
 * from a present one, while plain numbers and flags start at zero or false.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "network/records/TemplateParts.h"

namespace LumivaPro::Network {

// One layer a template adds: a "photo", a "text" or a "sticker". Keys are exact.
struct AddedObjects {
  bool VerticalFlipped = false;
  float SuggestedWidth = 0;
  float LetterSpacing = 0;
  // The Network:: prefix is needed because the member has the same name as its type and hides it
  // inside the struct.
  std::optional<Network::Center> Center;
  TemplateText Text;
  TemplateText FillColor;
  std::optional<Network::UserAppliedScale> UserAppliedScale;
  TemplateText Alignment;
  float Opacity = 0;
  TemplateText Type;
  TemplateText BlendMode;
  float StrokeWidth = 0;
  TemplateText StrokeColor;
  bool HorizontalFlipped = false;
  TemplateText Font;
  float Rotation = 0;
  std::optional<Network::Scale> Scale;
  float LineSpacing = 0;
  std::optional<Network::FontResource> FontResource;
  std::optional<Network::TextResource> TextResource;
  bool IsAbsoluteColor = false;
  std::optional<Network::StickerResource> StickerResource;
  std::optional<Network::Rect> Rect;
  std::optional<Network::Brush> Brush;
  TemplateText Color;
  TemplateText ShadowColor;
  std::int32_t ShadowOffsetX = 0;
  std::int32_t ShadowOffsetY = 0;
  // A whole number, unlike the layer's own Opacity, which is a float.
  std::int32_t ShadowOpacity = 0;
  TemplateText ResultSticker;
  // The picture of a photo layer.
  TemplateText ResultImage;

  static const Platform::Json::Members<AddedObjects>& JsonMembers();
};

}  // namespace LumivaPro::Network
