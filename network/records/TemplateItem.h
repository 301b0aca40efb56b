#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "network/records/AddedObjects.h"
#include "network/records/TemplateCollage.h"
#include "network/records/TemplateParts.h"
#include "platform/json/RawJson.h"

namespace LumivaPro::Network {

struct DestinationSize {
  float W = 0;
  float H = 0;
  static const Platform::Json::Members<DestinationSize>& JsonMembers();
};

// One editing step of a template; the parser reads the first only.
struct Actions {
  TemplateText Type;
  std::optional<Network::DestinationSize> DestinationSize;
  std::optional<Network::Collage> Collage;
  // The added layers in document order.
  std::vector<Network::AddedObjects> AddedObjects;
  TemplateText Result;
  static const Platform::Json::Members<Actions>& JsonMembers();
};

struct TemplateData {
  std::int64_t PhotoId = 0;
  TemplateText Type;
  float Version = 0;
  // A null element stays none: the parser tells a missing first action from an empty one.
  std::vector<std::optional<Network::Actions>> Actions;
  static const Platform::Json::Members<TemplateData>& JsonMembers();
};

struct Data {
  std::optional<Network::TemplateData> TemplateData;
  TemplateText Status;
  static const Platform::Json::Members<Data>& JsonMembers();
};

// The members a template document and a text template document share; they differ in the types
// of a few of them.
template <class SizeType, class CreatedType, class VersionType, class DataType>
struct TemplateDocument {
  TemplateText Id;
  TemplateText Type;
  std::optional<DataType> Data;
  TemplateText Name;
  TemplateText PreviewUrl;
  SizeType PreviewWidth = 0;
  SizeType PreviewHeight = 0;
  TemplateText Description;
  std::int64_t Score = 0;
  CreatedType Created;
  std::vector<Platform::Json::RawJson> Experiments;
  std::vector<Platform::Json::RawJson> Segments;
  bool KeepAssets = false;
  std::vector<std::string> Markets;
  std::vector<std::string> FoldersIds;
  bool IsLive = false;
  std::vector<std::string> Ratios;
  std::vector<std::string> HiddenTags;
  std::vector<std::string> Tags;
  std::int64_t IdentifierId = 0;
  VersionType V = 0;

 protected:
  template <class T>
  static Platform::Json::Members<T> DocumentMembers() {
    return Platform::Json::Members<T>(Platform::Json::Policy::ExplicitKeys)
        .Field("_id", &T::Id)
        .Field("type", &T::Type)
        .Field("data", &T::Data)
        .Field("name", &T::Name)
        .Field("preview_url", &T::PreviewUrl)
        .Field("preview_width", &T::PreviewWidth)
        .Field("preview_height", &T::PreviewHeight)
        .Field("description", &T::Description)
        .Field("score", &T::Score)
        .Field("created", &T::Created)
        .Field("experiments", &T::Experiments)
        .Field("segments", &T::Segments)
        .Field("keep_assets", &T::KeepAssets)
        .Field("markets", &T::Markets)
        .Field("folders_ids", &T::FoldersIds)
        .Field("is_live", &T::IsLive)
        .Field("ratios", &T::Ratios)
        .Field("hidden_tags", &T::HiddenTags)
        .Field("tags", &T::Tags)
        .Field("identifier_id", &T::IdentifierId)
        .Field("__v", &T::V);
  }
};

// A template document: what the template parser turns into layers.
struct TemplateItem : TemplateDocument<float, TemplateText, float, Network::Data> {
  float UsagesCount = 0;
  static const Platform::Json::Members<TemplateItem>& JsonMembers();
};

}  // namespace LumivaPro::Network
