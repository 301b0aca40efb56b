/*
 * Holds the brush values shared by stamp records, with defaults for whatever a record does not
 * set. It has no JSON table, so a derived record decides which keys fill which fields.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "network/records/BrushCategory.h"
#include "platform/json/RawJson.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Network {

// What every brush stamp record holds; each record maps it to its own keys.
class StampBase : public Platform::Runtime::Object {
 public:
  using Text = std::optional<std::string>;

  Text VaryOpacity;
  Text VaryThickness;
  bool AutoOrient = false;
  std::int32_t Squish = 0;
  double HueJitter = 0;
  double SizeJitter = 0;
  double AngleJitter = 0;
  double Angle = 0;
  double Scatter = 0;
  double Spacing = 0;
  std::int32_t Alpha = 0;
  std::int32_t Thickness = 0;
  double Size = 0;
  std::int32_t MinThickness = 0;
  // The one numeric default that is not 0, so an unfilled stamp has the thickness range 0 to 1.
  std::int32_t MaxThickness = 1;
  std::vector<Platform::Json::RawJson> Resources;
  Text TapResource;
  Text BlendMode;
  std::int32_t Id = 0;
  double Opacity = 0;
  Text Name;
  Text ShapeResource;
  // Optional, unlike the other numbers, so a missing hue value can be told from 0.
  std::optional<double> HueDistance;
  std::optional<double> HueFlow;
  Network::BrushCategory BrushCategory = Network::BrushCategory::Drawing;
};

}  // namespace LumivaPro::Network
