/*
 * Lists the JSON keys of a text template document and of the reply around it. The text boxes lie
 * under data, content, element, attrs, with one "data" level fewer than in TemplateItem. The
 * document level uses the shared key list unchanged and sets only the types through the arguments
 * of TemplateDocument.
 */
#include "network/records/TextTemplateItem.h"

namespace LumivaPro::Network {

using Platform::Json::Members;
using Platform::Json::Policy;

const Members<FontResources>& FontResources::JsonMembers() {
  static const auto members = Members<FontResources>(Policy::ExplicitKeys)
                                  .Field("source_type", &FontResources::SourceType)
                                  .Field("type", &FontResources::Type)
                                  .Field("package", &FontResources::Package)
                                  .Field("resource_id", &FontResources::ResourceId)
                                  .Field("resource_url", &FontResources::ResourceUrl);
  return members;
}

const Members<Attrs>& Attrs::JsonMembers() {
  // Key spelling is mixed: "fontSize" and "scaleX" are camel case, "font_resource" is not, and
  // "align" fills Alignment. The numbers are plain values that start at 0, so a scale that was not
  // filled in cannot be told from a scale of 0.
  static const auto members = Members<Attrs>(Policy::ExplicitKeys)
                                  .Field("draggable", &Attrs::Draggable)
                                  .Field("text", &Attrs::Text)
                                  .Field("fill", &Attrs::Fill)
                                  .Field("fontSize", &Attrs::FontSize)
                                  .Field("fontFamily", &Attrs::FontFamily)
                                  .Field("x", &Attrs::X)
                                  .Field("y", &Attrs::Y)
                                  .Field("width", &Attrs::Width)
                                  .Field("height", &Attrs::Height)
                                  .Field("rotation", &Attrs::Rotation)
                                  .Field("align", &Attrs::Alignment)
                                  .Field("scaleX", &Attrs::ScaleX)
                                  .Field("scaleY", &Attrs::ScaleY)
                                  .Field("font_resource", &Attrs::FontResource);
  return members;
}

const Members<Content>& Content::JsonMembers() {
  // Attrs is optional, so an element of the content list can exist without attributes; test it
  // before use.
  static const auto members = Members<Content>(Policy::ExplicitKeys).Field("attrs", &Content::Attrs);
  return members;
}

const Members<TextData>& TextData::JsonMembers() {
  static const auto members = Members<TextData>(Policy::ExplicitKeys).Field("content", &TextData::Content);
  return members;
}

const Members<TextTemplateItem>& TextTemplateItem::JsonMembers() {
  static const auto members = DocumentMembers<TextTemplateItem>();
  return members;
}

const Members<TextTemplateItemResponse>& TextTemplateItemResponse::JsonMembers() {
  using R = TextTemplateItemResponse;
  // Network:: is needed: inside this class the bare name Response means the data member that holds
  // the document, not the base class.
  static const auto members =
      Members<R>(Policy::MemberName).Base<Network::Response>().Field("response", &R::Response);
  return members;
}

}  // namespace LumivaPro::Network
