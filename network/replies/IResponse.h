#pragma once

#include <optional>
#include <string>

namespace LumivaPro::Network {

// What every reply record tells of its outcome.
class IResponse {
 public:
  virtual ~IResponse() = default;
  virtual bool IsSucsses() const = 0;
  virtual std::optional<std::string> ErrorRisson() const = 0;
};

}  // namespace LumivaPro::Network
