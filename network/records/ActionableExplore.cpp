/*
 * Ties the JSON keys of a discovery row and its hashtag chips to their members, and works out a
 * chip's background colour. A row's data member holds shared chips, so the two tables describe a
 * nested pair. Each table is built on the first call and handed out by reference afterwards.
 */
#include "network/records/ActionableExplore.h"

namespace LumivaPro::Network {

using Platform::Json::Members;
using Platform::Json::Policy;

// A missing bg_color counts as empty text. "FF8800" becomes "#FF8800", "#FF8800" stays as it is,
// and a missing or empty value gives "#" alone.
std::string HashtagModel::color() const {
  std::string value = bg_color.value_or("");
  return value.find('#') != std::string::npos ? value : "#" + value;
}

const Members<HashtagModel>& HashtagModel::JsonMembers() {
  using H = HashtagModel;
  // Pairs each key with a pointer to a data member; color() has no entry because it is computed
  // from bg_color.
  static const auto members = Members<H>(Policy::MemberName)
                                  .Field("item_id", &H::item_id)
                                  .Field("title", &H::title)
                                  .Field("action", &H::action)
                                  .Field("bg_color", &H::bg_color)
                                  .Field("text_color", &H::text_color)
                                  .Field("segments", &H::segments)
                                  .Field("experiments", &H::experiments)
                                  .Field("is_follow", &H::is_follow);
  return members;
}

const Members<ActionableExplore>& ActionableExplore::JsonMembers() {
  using A = ActionableExplore;
  // Base<Response>() brings in the base class's table, so the fields below are just those that the
  // row itself declares.
  static const auto members = Members<A>(Policy::MemberName)
                                  .Base<Response>()
                                  .Field("identifier_id", &A::identifier_id)
                                  .Field("row_size", &A::row_size)
                                  .Field("key", &A::key)
                                  .Field("render_type", &A::render_type)
                                  .Field("pageview_id", &A::pageview_id)
                                  .Field("data", &A::data)
                                  .Field("type", &A::type)
                                  .Field("has_background", &A::has_background)
                                  .Field("title", &A::title)
                                  .Field("id", &A::id)
                                  .Field("index", &A::index)
                                  .Field("orig_title", &A::orig_title);
  return members;
}

}  // namespace LumivaPro::Network
