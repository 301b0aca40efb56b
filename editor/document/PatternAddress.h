#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"

namespace Lumiva::IO {
class VFile;
}

namespace LumivaPro::Editor {

// Where a pattern or background address came from: a resource's settings bag is outside input,
// a file the user picked is the user's own.
enum class AddressOrigin { Settings, UserPick };

// The address of a pattern or background picture and the file it names. An address that holds
// "http://" or "https://" anywhere comes through the shop's cache; a package address or an
// "ms-appdata:///" address is a file of the application; an absolute path only when the user
// picked it. Every other form is refused before anything is read.
class PatternAddress {
 public:
  static bool IsWebAddress(std::string_view address);
  // An argument error naming the address when its form is refused for `origin`.
  static void Check(std::string_view address, AddressOrigin origin);
  // The checked address's file; a fetch the shop cache cannot serve fails the task.
  static Platform::Threading::Task<std::shared_ptr<Lumiva::IO::VFile>> GetFileAsync(
      std::string address, AddressOrigin origin, Platform::Threading::CancellationToken token);
};

}  // namespace LumivaPro::Editor
