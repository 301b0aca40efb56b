/*
 * Lists the JSON keys of a template document, from the document down to its editing steps. Two
 * levels are called "data": TemplateItem holds a Data, which holds a TemplateData, which holds the
 * actions. The first action is thus found under data, data, actions, element 0. Both "data" levels
 * and the action itself are optional, so test each before going deeper.
 */
#include "network/records/TemplateItem.h"

namespace LumivaPro::Network {

using Platform::Json::Members;
using Platform::Json::Policy;

const Members<DestinationSize>& DestinationSize::JsonMembers() {
  static const auto members =
      Members<DestinationSize>(Policy::ExplicitKeys).Field("w", &DestinationSize::W).Field("h", &DestinationSize::H);
  return members;
}

const Members<Actions>& Actions::JsonMembers() {
  static const auto members = Members<Actions>(Policy::ExplicitKeys)
                                  .Field("type", &Actions::Type)
                                  .Field("destination_size", &Actions::DestinationSize)
                                  .Field("collage", &Actions::Collage)
                                  .Field("added_objects", &Actions::AddedObjects)
                                  .Field("result", &Actions::Result);
  return members;
}

const Members<TemplateData>& TemplateData::JsonMembers() {
  static const auto members = Members<TemplateData>(Policy::ExplicitKeys)
                                  .Field("photo_id", &TemplateData::PhotoId)
                                  .Field("type", &TemplateData::Type)
                                  .Field("version", &TemplateData::Version)
                                  .Field("actions", &TemplateData::Actions);
  return members;
}

const Members<Data>& Data::JsonMembers() {
  static const auto members =
      Members<Data>(Policy::ExplicitKeys).Field("data", &Data::TemplateData).Field("status", &Data::Status);
  return members;
}

const Members<TemplateItem>& TemplateItem::JsonMembers() {
  // DocumentMembers returns a new table by value with the 21 shared keys, and this adds one more.
  // A key placed in DocumentMembers also reaches TextTemplateItem.
  static const auto members = DocumentMembers<TemplateItem>().Field("usages_count", &TemplateItem::UsagesCount);
  return members;
}

}  // namespace LumivaPro::Network
