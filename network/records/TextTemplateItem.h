#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "network/records/DateTime.h"
#include "network/replies/Response.h"
#include "network/records/TemplateItem.h"
#include "network/records/TemplateParts.h"

namespace LumivaPro::Network {

struct FontResources {
  TemplateText SourceType;
  TemplateText Type;
  TemplateText Package;
  TemplateText ResourceId;
  TemplateText ResourceUrl;
  static const Platform::Json::Members<FontResources>& JsonMembers();
};

// One text box of a text template.
struct Attrs {
  bool Draggable = false;
  TemplateText Text;
  // A colour.
  TemplateText Fill;
  std::int32_t FontSize = 0;
  TemplateText FontFamily;
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;
  float Rotation = 0;
  TemplateText Alignment;
  float ScaleX = 0;
  float ScaleY = 0;
  std::optional<FontResources> FontResource;
  static const Platform::Json::Members<Attrs>& JsonMembers();
};

struct Content {
  std::optional<Network::Attrs> Attrs;
  static const Platform::Json::Members<Content>& JsonMembers();
};

struct TextData {
  std::vector<Network::Content> Content;
  static const Platform::Json::Members<TextData>& JsonMembers();
};

// A text template document: the keys of a template document without "usages_count", with whole
// numbers for the preview size and "__v", and "created" a date and time.
struct TextTemplateItem : TemplateDocument<std::int32_t, std::optional<DateTime>, std::int32_t, TextData> {
  static const Platform::Json::Members<TextTemplateItem>& JsonMembers();
};

class TextTemplateItemResponse : public Response {
 public:
  std::optional<TextTemplateItem> Response;

  static const Platform::Json::Members<TextTemplateItemResponse>& JsonMembers();
};

}  // namespace LumivaPro::Network
