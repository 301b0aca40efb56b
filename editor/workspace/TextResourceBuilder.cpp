/*
 * Turns one text object of a template into a layer record: Parser first awaits the font address,
 * then fills in the text, a fixed size, a new group id, the settings and a numbered title. Finding
 * the font may cost a catalogue request, while building the settings is synchronous and throws
 * when a required member is missing. The layer counter is the only state kept between calls.
 */
#include "editor/workspace/TextResourceBuilder.h"

#include "editor/workspace/TemplateDownloads.h"
#include "editor/workspace/TemplateObjectValues.h"
#include "strings/AppResources.h"

namespace LumivaPro::TemplatesResourceParser {

using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::Threading::Task;
using Values = TemplateObjectValues;

// The item is taken by value because the coroutine may suspend on the catalogue request and read
// it only partly before then.
Task<Network::TemplateText> TextResourceBuilder::FontPathOf(Network::AddedObjects item) {
  if (item.TextResource) co_return item.TextResource->ResourceUrl;
  if (item.FontResource && item.FontResource->Package != "default") {
    // An address that is present is returned without an emptiness test, whereas an empty one from
    // the catalogue falls through to the default font.
    if (item.FontResource->ResourceUrl) co_return *item.FontResource->ResourceUrl;
    auto catalogueItem = co_await GetTextWithRequest(item.FontResource->ResourceId);
    if (catalogueItem && catalogueItem->url && !catalogueItem->url->empty()) co_return catalogueItem->url;
  }
  co_return Network::TemplateText(DefaultFont);
}

Task<ITemplateParser::Record> TextResourceBuilder::Parser(Network::AddedObjects item) {
  // Keeps the builder alive across the await, since _layerIndex is used after it; the builder must
  // therefore be owned by a shared_ptr.
  auto self = std::static_pointer_cast<TextResourceBuilder>(shared_from_this());
  auto fontPath = co_await FontPathOf(item);
  auto record = std::make_shared<ResourceContext>();
  record->FontPath = std::move(fontPath);
  record->Text = item.Text;
  record->FontSize = TemplateFontSize;
  record->ResourceItemType = Editor::ResourceItemType::Text;
  record->ResourceGroupId = Platform::Security::Guid::NewGuid();
  record->Type = Editor::ToolKind::TextToolModel;
  record->ResourceInitialSettings = InitialResourceSettings(item);
  // The counter moves only once the settings have been built, so an item that fails uses up no
  // number. With overlapping calls, numbers follow the order in which they reach this line.
  record->LayerItemTitle =
      Values::NumberedTitle(LocalizeRes::Resources::AppResources::category_text(), self->_layerIndex++);
  co_return record;
}

Task<std::shared_ptr<Network::TextTemplate>> TextResourceBuilder::GetTextWithRequest(Network::TemplateText resourceId) {
  return TemplateDownloads::CatalogueItemAsync(std::move(resourceId),
                                                TemplateDownloads::ReplyStatus::SuccessRequired);
}

std::shared_ptr<TextResourceBuilder::Settings> TextResourceBuilder::InitialResourceSettings(
    const Network::AddedObjects& item) {
  auto settings = std::make_shared<Settings>();
  auto set = [&settings](const char* key, Platform::Runtime::Value value) {
    settings->Item(std::string(key), std::move(value));
  };
  set(Settings::BlendingMode, Values::CapitalisedBlendMode(item.BlendMode));
  set(Settings::Opacity, item.Opacity);
  set(Settings::Rotate, item.Rotation);
  set(Settings::LetterSpacing, item.LetterSpacing);
  // Line spacing counts only for text with a line break: "Hi" gets 0, "Hi\nyou" gets the item's
  // own value.
  const bool multiLine = item.Text && item.Text->find('\n') != std::string::npos;
  set(Settings::LineSpacing, multiLine ? item.LineSpacing : 0.0F);
  const auto& scale = Values::Required(item.Scale, "scale");
  set(Settings::Scale, Values::NumbersText({scale.X, scale.Y}));
  const auto& center = Values::Required(item.Center, "center");
  set(Settings::Position, Values::NumbersText({center.X, center.Y}));
  set(Settings::ShadowOffset, Values::NumbersText({item.ShadowOffsetX, item.ShadowOffsetY}));
  set(Settings::ShadowOpacity, item.ShadowOpacity);
  set(Settings::Color, Values::OpaqueColor(item.FillColor, "fill_color"));
  set(Settings::Thickness, item.StrokeWidth);
  set(Settings::TextAlignment, item.Alignment);
  set(Settings::FillOpacity, 0);
  Values::AddMirrorFlags(*settings, item.HorizontalFlipped, item.VerticalFlipped);
  // Unlike the fill colour, these two are optional, and an absent one leaves its key unset.
  if (item.ShadowColor) set(Settings::ShadowColor, Values::OpaqueColor(item.ShadowColor, "shadow_color"));
  if (item.StrokeColor) set(Settings::StrokeColor, Values::OpaqueColor(item.StrokeColor, "stroke_color"));
  return settings;
}

}  // namespace LumivaPro::TemplatesResourceParser
