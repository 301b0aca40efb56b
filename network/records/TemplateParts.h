/*
 * Declares plain value records whose numbers start at 0 and whose texts start unset. A missing
 * text can therefore be told from an empty one, but a number that was not filled in looks the same
 * as 0. The records are aggregates, so member order matters wherever one is initialised by
 * position, and that order is not the same in all of them.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/json/Json.h"

// The small records that template layers and collage cells point to; keys are exact.
namespace LumivaPro::Network {

using TemplateText = std::optional<std::string>;

// Position and size of a layer.
struct Rect {
  float X = 0;
  float Y = 0;
  // Height comes before width: Rect{1, 2, 3, 4} has H 3 and W 4.
  float H = 0;
  float W = 0;
  static const Platform::Json::Members<Rect>& JsonMembers();
};

struct Center {
  // Y comes first here and in Position, Scale and UserAppliedScale: Center{1, 2} has Y 1 and X 2,
  // the reverse of how Rect starts.
  float Y = 0;
  float X = 0;
  static const Platform::Json::Members<Center>& JsonMembers();
};

struct Position {
  float Y = 0;
  float X = 0;
  static const Platform::Json::Members<Position>& JsonMembers();
};

struct Scale {
  float Y = 0;
  float X = 0;
  static const Platform::Json::Members<Scale>& JsonMembers();
};

struct UserAppliedScale {
  float Y = 0;
  float X = 0;
  static const Platform::Json::Members<UserAppliedScale>& JsonMembers();
};

struct Resource {
  TemplateText ResourceId;
  TemplateText SourceType;
  TemplateText ResourceUrl;
  TemplateText Type;
  static const Platform::Json::Members<Resource>& JsonMembers();
};

struct FontResource {
  TemplateText Type;
  TemplateText ResourceUrl;
  TemplateText Package;
  TemplateText SourceType;
  TemplateText ResourceId;
  TemplateText Url;
  static const Platform::Json::Members<FontResource>& JsonMembers();
};

struct StickerResource {
  TemplateText ResourceId;
  TemplateText SourceType;
  TemplateText Package;
  TemplateText ResourceUrl;
  TemplateText Type;
  static const Platform::Json::Members<StickerResource>& JsonMembers();
};

struct TextResource {
  TemplateText ResourceUrl;
  static const Platform::Json::Members<TextResource>& JsonMembers();
};

struct Brush {
  TemplateText Mask;
  bool AutocutUsed = false;
  float BrushUsed = 0;
  static const Platform::Json::Members<Brush>& JsonMembers();
};

}  // namespace LumivaPro::Network
