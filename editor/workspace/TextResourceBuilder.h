#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/document/TextSpriteViewModel.h"
#include "editor/workspace/ITemplateParser.h"
#include "network/records/TextTemplate.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::TemplatesResourceParser {

// Makes the text records of one template, numbered from 0. Create it with std::make_shared.
class TextResourceBuilder : public Platform::Runtime::Object, public ITemplateParser {
 public:
  using Settings = Lumiva::EditorStartedContext::Contexts::ResourceSettings;

  // The packaged font of a text whose template names none: the text layer's own default.
  static constexpr const char* DefaultFont = LumivaPro::Editor::TextSpriteViewModel::DefaultFont;
  static constexpr float TemplateFontSize = 28.0F;

  TextResourceBuilder() = default;

  // The font comes from "text_resource" when there is one, unchanged even when empty; else from a
  // "font_resource" of a package other than "default": its address, or the address of the
  // catalogue item it names; else the default font. The font address is passed on unchanged.
  Platform::Threading::Task<Record> Parser(Network::AddedObjects item) override;

  // The backend's catalogue item `resourceId`; none when there is no reply, its status is not
  // 2xx or it holds no readable item.
  static Platform::Threading::Task<std::shared_ptr<Network::TextTemplate>> GetTextWithRequest(
      Network::TemplateText resourceId);

  // The text's settings in the order the text layer reads them. A missing or empty "blendmode",
  // a missing "scale" or "center", or a "fill_color" that is missing or no colour fails with a
  // format error naming the member.
  static std::shared_ptr<Settings> InitialResourceSettings(const Network::AddedObjects& item);

 private:
  static Platform::Threading::Task<Network::TemplateText> FontPathOf(Network::AddedObjects item);

  std::int32_t _layerIndex = 0;
};

}  // namespace LumivaPro::TemplatesResourceParser
