/*
 * Declares a discovery card as public data members plus a few answers computed from them for the
 * view. Nothing is cached: each answer reads the current member when it is called, so it follows
 * later changes to the text.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "network/replies/Response.h"
#include "platform/ui/core/Visibility.h"

namespace LumivaPro::Network {

// A card of the discovery feed.
class CardData : public Response {
 public:
  Text keyword_type;
  Text source;
  bool add_to_recent = false;
  // Optional flags have three states: unset, false and true. Testing the optional itself asks
  // whether it is set, not whether it is true.
  std::optional<bool> filter_recent;
  Text orig_title;
  Text type;
  Text title;
  Text action;
  Text render_type;
  std::optional<bool> locked;
  std::optional<bool> infinite;
  Text content_url;
  bool show_sticker_info = false;
  Text item_click;
  // The elements are optional too, so check each position before reading it.
  std::vector<std::optional<std::int32_t>> initial_positions;
  std::vector<std::string> manual_fixed_keywords;
  std::vector<std::string> manual_shuffled_keywords;
  bool full_screen = false;
  double proportion = 0;
  Text id;
  std::int32_t index = 0;
  Text subtitle;
  std::optional<bool> shuffle;
  Text footer_title;
  std::optional<std::int32_t> version;
  Text icon;
  std::vector<std::string> keys;
  Text key;
  std::vector<std::string> tags;
  std::optional<std::int32_t> size;
  std::optional<std::int32_t> rows;
  std::optional<std::int32_t> message_title_rows;
  std::vector<std::string> items;
  std::vector<std::string> users;

  // A click opens the editor: item_click is exactly "editor".
  bool IsFromEditorClicked() const { return item_click == "editor"; }
  // Both visibility methods share one rule through VisibleUnlessEmpty, so the subtitle and the
  // footer can't drift apart.
  Platform::UI::Visibility SubtitleVisibility() const { return VisibleUnlessEmpty(subtitle); }
  Platform::UI::Visibility FooterVisibility() const { return VisibleUnlessEmpty(footer_title); }

  static const Platform::Json::Members<CardData>& JsonMembers();

 private:
  static Platform::UI::Visibility VisibleUnlessEmpty(const Text& text) {
    // A missing text and an empty one both collapse; a text of blanks alone counts as content and
    // stays visible.
    return text.value_or("").empty() ? Platform::UI::Visibility::Collapsed : Platform::UI::Visibility::Visible;
  }
};

}  // namespace LumivaPro::Network
