#pragma once

#include <optional>
#include <string>
#include <vector>

#include "network/records/TemplateParts.h"

// The collage of a template document: its layout, cells and background; keys are exact.
namespace LumivaPro::Network {

struct CollageLayout {
  float Width = 0;
  // One vector path per cell, indexed by the cells' CellIndex.
  std::vector<std::string> Paths;
  TemplateText SvgName;
  float Height = 0;
  static const Platform::Json::Members<CollageLayout>& JsonMembers();
};

// One collage cell.
struct CollageImages {
  float Scale = 0;
  TemplateText ResultImage;
  float Opacity = 0;
  TemplateText BlendMode;
  bool HorizontalFlipped = false;
  bool VerticalFlipped = false;
  float Rotation = 0;
  std::optional<Network::Position> Position;
  // When present, its address is used in place of ResultImage.
  std::optional<Network::Resource> Resource;
  // An index into the layout's paths, truncated.
  float CellIndex = 0;
  TemplateText LayoutPath;
  float Radius = 0;
  float Collageborder = 0;
  static const Platform::Json::Members<CollageImages>& JsonMembers();
};

struct Background {
  float BackgroundRatio = 0;
  float BorderSize = 0;
  float BorderThickness = 0;
  float BlurAmount = 0;
  TemplateText Color;
  float BorderRadius = 0;
  TemplateText ResultImage;
  std::optional<Network::Resource> Resource;
  float Width = 0;
  float Height = 0;
  static const Platform::Json::Members<Background>& JsonMembers();
};

struct Collage {
  std::optional<Network::CollageLayout> CollageLayout;
  std::vector<Network::CollageImages> CollageImages;
  std::optional<Network::Background> Background;
  static const Platform::Json::Members<Collage>& JsonMembers();
};

}  // namespace LumivaPro::Network
