#pragma once

#include <string>

namespace LumivaPro::Explorers {

// The style-transfer explorer as the workspace uses it.
class IStyleTransferExplorer {
 public:
  virtual ~IStyleTransferExplorer() = default;
  // The id the user's photo is uploaded under, passed on in each item.
  virtual std::string PhotoId() const = 0;
  virtual void PhotoId(std::string value) = 0;
};

}  // namespace LumivaPro::Explorers
