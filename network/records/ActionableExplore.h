#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/replies/Response.h"

namespace LumivaPro::Network {

// A hashtag chip of the discovery feed.
class HashtagModel : public Platform::Runtime::Object {
 public:
  using Text = std::optional<std::string>;

  Text item_id;
  Text title;
  Text action;
  Text bg_color;
  Text text_color;
  std::vector<std::string> segments;
  std::vector<std::string> experiments;
  bool is_follow = false;

  // bg_color as it is when it holds a "#" anywhere, else with "#" in front.
  std::string color() const;

  static const Platform::Json::Members<HashtagModel>& JsonMembers();
};

// A row of hashtag chips of the discovery feed.
class ActionableExplore : public Response {
 public:
  Text identifier_id;
  std::int32_t row_size = 0;
  Text key;
  Text render_type;
  Text pageview_id;
  std::vector<std::shared_ptr<HashtagModel>> data;
  Text type;
  bool has_background = false;
  Text title;
  Text id;
  std::int32_t index = 0;
  Text orig_title;

  static const Platform::Json::Members<ActionableExplore>& JsonMembers();
};

}  // namespace LumivaPro::Network
