/*
 * Builds the key tables for the points, rectangles, resources and brush data of a template. The
 * four point records share one helper, and the other records spell out their own keys. The
 * resource records have no common base, so a key added to one does not reach the others. Each
 * JsonMembers keeps its table in a local static: the first call builds it, and later calls return
 * the same object.
 */
#include "network/records/TemplateParts.h"

namespace LumivaPro::Network {

using Platform::Json::Members;
using Platform::Json::Policy;

namespace {
// Works for a record type that has members Y and X; one without them fails to compile here. The
// table is returned by value, so each caller must keep it in a static of its own before handing
// out a reference.
template <class T>
Members<T> PointMembers() {
  return Members<T>(Policy::ExplicitKeys).Field("y", &T::Y).Field("x", &T::X);
}
}  // namespace

const Members<Rect>& Rect::JsonMembers() {
  static const auto members = Members<Rect>(Policy::ExplicitKeys)
                                  .Field("x", &Rect::X)
                                  .Field("y", &Rect::Y)
                                  .Field("h", &Rect::H)
                                  .Field("w", &Rect::W);
  return members;
}

const Members<Center>& Center::JsonMembers() {
  // This table is separate from those of Position, Scale and UserAppliedScale, though the keys are
  // equal, because each is typed to its own record.
  static const auto members = PointMembers<Center>();
  return members;
}

const Members<Position>& Position::JsonMembers() {
  static const auto members = PointMembers<Position>();
  return members;
}

const Members<Scale>& Scale::JsonMembers() {
  static const auto members = PointMembers<Scale>();
  return members;
}

const Members<UserAppliedScale>& UserAppliedScale::JsonMembers() {
  static const auto members = PointMembers<UserAppliedScale>();
  return members;
}

const Members<Resource>& Resource::JsonMembers() {
  static const auto members = Members<Resource>(Policy::ExplicitKeys)
                                  .Field("resource_id", &Resource::ResourceId)
                                  .Field("source_type", &Resource::SourceType)
                                  .Field("resource_url", &Resource::ResourceUrl)
                                  .Field("type", &Resource::Type);
  return members;
}

const Members<FontResource>& FontResource::JsonMembers() {
  // "resource_url" and "url" go to fields of their own; nothing here lets one stand in for the
  // other.
  static const auto members = Members<FontResource>(Policy::ExplicitKeys)
                                  .Field("type", &FontResource::Type)
                                  .Field("resource_url", &FontResource::ResourceUrl)
                                  .Field("package", &FontResource::Package)
                                  .Field("source_type", &FontResource::SourceType)
                                  .Field("resource_id", &FontResource::ResourceId)
                                  .Field("url", &FontResource::Url);
  return members;
}

const Members<StickerResource>& StickerResource::JsonMembers() {
  // These are the four keys of Resource plus "package".
  static const auto members = Members<StickerResource>(Policy::ExplicitKeys)
                                  .Field("resource_id", &StickerResource::ResourceId)
                                  .Field("source_type", &StickerResource::SourceType)
                                  .Field("package", &StickerResource::Package)
                                  .Field("resource_url", &StickerResource::ResourceUrl)
                                  .Field("type", &StickerResource::Type);
  return members;
}

const Members<TextResource>& TextResource::JsonMembers() {
  static const auto members =
      Members<TextResource>(Policy::ExplicitKeys).Field("resource_url", &TextResource::ResourceUrl);
  return members;
}

const Members<Brush>& Brush::JsonMembers() {
  // AutocutUsed is a bool but BrushUsed is a float, so the two similar keys bind to different
  // types.
  static const auto members = Members<Brush>(Policy::ExplicitKeys)
                                  .Field("mask", &Brush::Mask)
                                  .Field("autocut_used", &Brush::AutocutUsed)
                                  .Field("brush_used", &Brush::BrushUsed);
  return members;
}

}  // namespace LumivaPro::Network
