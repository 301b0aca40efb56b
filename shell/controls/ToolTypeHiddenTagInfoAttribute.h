#pragma once

#include <string>
#include <utility>

#include "platform/runtime/Attribute.h"

namespace LumivaPro::CustomAtributes::HiddenTags {

// The tag a shared picture carries for each tool used in it; attached to the members of ToolType.
class ToolTypeHiddenTagInfoAttribute final : public Platform::Runtime::Attribute {
 public:
  explicit ToolTypeHiddenTagInfoAttribute(std::string hiddentag) : hiddenTag_(std::move(hiddentag)) {}
  const std::string& HiddenTag() const noexcept { return hiddenTag_; }

 private:
  std::string hiddenTag_;
};

}  // namespace LumivaPro::CustomAtributes::HiddenTags
