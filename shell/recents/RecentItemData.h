/*
 * Holds the values of one recent item behind plain getters and setters. A setter only stores: it
 * checks nothing and tells no one, so a bound list has to be notified separately, through
 * RecentViewItemData.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime/Object.h"
#include "shell/recents/RecentItemType.h"

namespace Lumiva::AppManager::Recents {

// One listed recent item.
class RecentItemData : public Platform::Runtime::Object {
 public:
  using Text = std::optional<std::string>;

  // A new item has id 0, kind None, is not local and has its four texts unset.
  RecentItemData() = default;

  std::int32_t Id() const { return id_; }
  void Id(std::int32_t value) { id_ = value; }
  // Unset and empty are different states here, so test the optional before reading the text.
  const Text& UId() const { return uId_; }
  void UId(Text value) { uId_ = std::move(value); }
  // The full path of the thumbnail copy.
  const Text& IconPath() const { return iconPath_; }
  void IconPath(Text value) { iconPath_ = std::move(value); }
  // The item's key, by which the image copy is found again.
  const Text& ImagePath() const { return imagePath_; }
  void ImagePath(Text value) { imagePath_ = std::move(value); }
  bool IsLocal() const { return isLocal_; }
  void IsLocal(bool value) { isLocal_ = value; }
  RecentItemType RecItemType() const { return recItemType_; }
  void RecItemType(RecentItemType value) { recItemType_ = value; }
  // Kept as text exactly as given; nothing here parses it.
  const Text& TimeStamp() const { return timeStamp_; }
  void TimeStamp(Text value) { timeStamp_ = std::move(value); }

 private:
  std::int32_t id_ = 0;
  Text uId_;
  Text iconPath_;
  Text imagePath_;
  bool isLocal_ = false;
  RecentItemType recItemType_ = RecentItemType::None;
  Text timeStamp_;
};

}  // namespace Lumiva::AppManager::Recents
