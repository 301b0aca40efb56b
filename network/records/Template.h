#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/Json.h"
#include "shell/BindableBase.h"

namespace LumivaPro::Network {

// A template as template lists show it.
class Template : public Lumiva::BindableBase {
 public:
  std::optional<std::string> Id;
  std::optional<std::string> PreviewUrl;
  std::int32_t Width = 0;
  std::int32_t Height = 0;

  // PreviewUrl with the small-preview query "?r240x240".
  std::string PreviewUrl240x240() const { return PreviewUrl.value_or("") + "?r240x240"; }

  static const Platform::Json::Members<Template>& JsonMembers();
};

}  // namespace LumivaPro::Network
