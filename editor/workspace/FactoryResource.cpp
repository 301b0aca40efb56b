/*
 * Creates its builders up front and returns the same instances on each lookup, so state a builder
 * keeps carries over from one object to the next.
 */
#include "editor/workspace/FactoryResource.h"

namespace LumivaPro::TemplatesResourceParser {

FactoryResource::FactoryResource(std::shared_ptr<PhotoResourceBuilder> photo)
    : _photo(photo ? std::move(photo) : std::make_shared<PhotoResourceBuilder>()),
      _text(std::make_shared<TextResourceBuilder>()),
      _sticker(std::make_shared<Lumiva::TemplatesResourceParser::StickerResourceBuilder>()) {}

std::shared_ptr<ITemplateParser> FactoryResource::GetBuilder(const std::optional<std::string>& type) const {
  if (type == "text") return _text;
  if (type == "photo") return _photo;
  if (type == "sticker") return _sticker;
  // An absent type equals none of the literals, so it ends here too.
  return nullptr;
}

}  // namespace LumivaPro::TemplatesResourceParser
