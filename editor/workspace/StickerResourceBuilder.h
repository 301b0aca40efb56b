#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "editor/workspace/ITemplateParser.h"
#include "platform/runtime/Object.h"

namespace Lumiva::TemplatesResourceParser {

// Makes the sticker records of one template, numbered from 1. Create it with std::make_shared.
class StickerResourceBuilder : public Platform::Runtime::Object,
                               public LumivaPro::TemplatesResourceParser::ITemplateParser {
 public:
  using AddedObjects = LumivaPro::Network::AddedObjects;

  StickerResourceBuilder() = default;

  // The sticker's address is "result_sticker" when there is no "sticker_resource"; otherwise its
  // "resource_url", or the address of the catalogue item its "resource_id" names. An empty
  // address fails the object.
  Platform::Threading::Task<Record> Parser(AddedObjects item) override;

  // The address of the backend's catalogue item `resourceId`, whatever the reply's status; none
  // when there is no reply or it holds no readable item.
  static Platform::Threading::Task<std::optional<std::string>> GetStickerWithRequest(
      std::optional<std::string> resourceId);

  // The sticker's record, its file downloaded; marked as SVG when ".svg" is anywhere in the
  // address, a query after it included.
  Platform::Threading::Task<Record> ItemIsPngOrSvg(std::string url, AddedObjects item);
  Platform::Threading::Task<Record> GetStickerResourceAsync(std::string url, AddedObjects item);

 private:
  std::int32_t _layerIndex = 0;
};

}  // namespace Lumiva::TemplatesResourceParser
