/*
 * Declares a photo collection whose private fields are changed through setters that pass the
 * property's name to SetProperty. The caption, the sticker test and the visibility of the
 * description are computed on each call from those fields and have no storage. The getters for
 * texts and lists return references into the object, so a caller that needs the value after a
 * change must copy it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/records/Photo.h"
#include "network/replies/Response.h"
#include "network/accounts/SimpleUser.h"
#include "platform/ui/core/Visibility.h"

namespace LumivaPro::Network {

// One of the user's private photo collections.
class CubbetItem : public Response {
 public:
  const Text& id() const { return id_; }
  // The string is the property's public name, not the field's; it has to match what views bind to,
  // so rename both together.
  void id(Text value) { SetProperty(id_, std::move(value), "id"); }
  std::int32_t total() const { return total_; }
  void total(std::int32_t value) { SetProperty(total_, value, "total"); }
  const Text& title() const { return title_; }
  // Defined apart from the other setters because it sends a second notification.
  void title(Text value);
  bool IsReadOnly() const { return isReadOnly_; }
  void IsReadOnly(bool value) { SetProperty(isReadOnly_, value, "IsReadOnly"); }
  bool IsPublic() const { return isPublic_; }
  void IsPublic(bool value) { SetProperty(isPublic_, value, "IsPublic"); }
  const Text& type() const { return type_; }
  void type(Text value) { SetProperty(type_, std::move(value), "type"); }
  const Text& desc() const { return desc_; }
  void desc(Text value) { SetProperty(desc_, std::move(value), "desc"); }
  std::int32_t photos_count() const { return photosCount_; }
  void photos_count(std::int32_t value) { SetProperty(photosCount_, value, "photos_count"); }
  const std::shared_ptr<SimpleUser>& user() const { return user_; }
  void user(std::shared_ptr<SimpleUser> value) { SetProperty(user_, std::move(value), "user"); }
  const std::vector<std::shared_ptr<Photo>>& photos() const { return photos_; }
  // Replaces the whole list. The photos themselves are shared pointers, so the objects aren't
  // copied.
  void photos(std::vector<std::shared_ptr<Photo>> value) { SetProperty(photos_, std::move(value), "photos"); }

  // The title, then the total in parentheses, with no blanks: "Trips(12)".
  std::string UItitle() const { return title_.value_or("") + "(" + std::to_string(total_) + ")"; }
  // An exact, case-sensitive match on one of two types; an unset type matches neither and gives
  // false.
  bool isStickerCollection() const { return type_ == "saved_sticker" || type_ == "private_sticker"; }
  Platform::UI::Visibility DescBlockVisibility() const {
    // Unset and empty descriptions are treated alike.
    return desc_.value_or("").empty() ? Platform::UI::Visibility::Collapsed : Platform::UI::Visibility::Visible;
  }

  static const Platform::Json::Members<CubbetItem>& JsonMembers();

 private:
  Text id_;
  std::int32_t total_ = 0;
  Text title_;
  bool isReadOnly_ = false;
  bool isPublic_ = false;
  Text type_;
  Text desc_;
  // Stored as given and not derived from photos_, so the count and the length of the list may
  // differ.
  std::int32_t photosCount_ = 0;
  std::shared_ptr<SimpleUser> user_;
  std::vector<std::shared_ptr<Photo>> photos_;
};

}  // namespace LumivaPro::Network
