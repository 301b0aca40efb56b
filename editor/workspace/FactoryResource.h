#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/workspace/ITemplateParser.h"
#include "editor/workspace/PhotoResourceBuilder.h"
#include "editor/workspace/StickerResourceBuilder.h"
#include "editor/workspace/TextResourceBuilder.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::TemplatesResourceParser {

// The builders of one template's added objects, one per kind, so that each kind numbers its
// layers across the whole template.
class FactoryResource : public Platform::Runtime::Object {
 public:
  // Keeps `photo`, which the background and the collage cells also count with, or makes one.
  explicit FactoryResource(std::shared_ptr<PhotoResourceBuilder> photo = nullptr);

  // The builder of "text", "photo" or "sticker", compared exactly; none for any other type.
  std::shared_ptr<ITemplateParser> GetBuilder(const std::optional<std::string>& type) const;

 private:
  std::shared_ptr<PhotoResourceBuilder> _photo;
  std::shared_ptr<TextResourceBuilder> _text;
  std::shared_ptr<Lumiva::TemplatesResourceParser::StickerResourceBuilder> _sticker;
};

}  // namespace LumivaPro::TemplatesResourceParser
