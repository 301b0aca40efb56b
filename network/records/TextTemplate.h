#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/records/Meta_Data.h"
#include "network/replies/Response.h"

namespace LumivaPro::Network {

// A sticker resource that a template layer points to.
class StickerTemplateClass : public Platform::Runtime::Object {
 public:
  using Text = std::optional<std::string>;

  std::int64_t id = 0;
  Text url;
  Text promotional_preview_url;
  Text preview_url;
  Text type;
  std::vector<std::string> keywords;
  std::int32_t height = 0;
  std::int32_t width = 0;
  Text app;

  static const Platform::Json::Members<StickerTemplateClass>& JsonMembers();
};

// A text resource that a template layer points to: a sticker resource with its style.
class TextTemplate : public StickerTemplateClass {
 public:
  std::shared_ptr<Meta_Data> meta_data;

  static const Platform::Json::Members<TextTemplate>& JsonMembers();
};

class TextTemplateResponse : public Response {
 public:
  std::shared_ptr<TextTemplate> response;

  static const Platform::Json::Members<TextTemplateResponse>& JsonMembers();
};

class StickerTemplateResponse : public Response {
 public:
  std::shared_ptr<StickerTemplateClass> response;

  static const Platform::Json::Members<StickerTemplateResponse>& JsonMembers();
};

}  // namespace LumivaPro::Network
