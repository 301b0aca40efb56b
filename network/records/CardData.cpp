/*
 * Links the JSON keys of a discovery card to the members of CardData. Keys and members are spelled
 * alike, and the list follows the declaration order in the class, which makes it easy to compare
 * the two. The table is created on the first request and then shared.
 */
#include "network/records/CardData.h"

namespace LumivaPro::Network {

// Returns a reference to one table for the whole program, which is built when first asked for and
// not changed here afterwards. Initialisation of a local static is thread-safe, so two threads
// that ask at once still get the same finished table.
const Platform::Json::Members<CardData>& CardData::JsonMembers() {
  using C = CardData;
  // The base's fields come first through Base<Response>(), then the card's own. A new data member
  // needs a line here to be in this list. "key" and "keys" are separate entries, a single text and
  // a list of texts, so take care not to merge them. The computed answers, such as
  // SubtitleVisibility(), are left out since they follow from item_click, subtitle and
  // footer_title.
  static const auto members = Platform::Json::Members<C>(Platform::Json::Policy::MemberName)
                                  .Base<Response>()
                                  .Field("keyword_type", &C::keyword_type)
                                  .Field("source", &C::source)
                                  .Field("add_to_recent", &C::add_to_recent)
                                  .Field("filter_recent", &C::filter_recent)
                                  .Field("orig_title", &C::orig_title)
                                  .Field("type", &C::type)
                                  .Field("title", &C::title)
                                  .Field("action", &C::action)
                                  .Field("render_type", &C::render_type)
                                  .Field("locked", &C::locked)
                                  .Field("infinite", &C::infinite)
                                  .Field("content_url", &C::content_url)
                                  .Field("show_sticker_info", &C::show_sticker_info)
                                  .Field("item_click", &C::item_click)
                                  .Field("initial_positions", &C::initial_positions)
                                  .Field("manual_fixed_keywords", &C::manual_fixed_keywords)
                                  .Field("manual_shuffled_keywords", &C::manual_shuffled_keywords)
                                  .Field("full_screen", &C::full_screen)
                                  .Field("proportion", &C::proportion)
                                  .Field("id", &C::id)
                                  .Field("index", &C::index)
                                  .Field("subtitle", &C::subtitle)
                                  .Field("shuffle", &C::shuffle)
                                  .Field("footer_title", &C::footer_title)
                                  .Field("version", &C::version)
                                  .Field("icon", &C::icon)
                                  .Field("keys", &C::keys)
                                  .Field("key", &C::key)
                                  .Field("tags", &C::tags)
                                  .Field("size", &C::size)
                                  .Field("rows", &C::rows)
                                  .Field("message_title_rows", &C::message_title_rows)
                                  .Field("items", &C::items)
                                  .Field("users", &C::users);
  return members;
}

}  // namespace LumivaPro::Network
