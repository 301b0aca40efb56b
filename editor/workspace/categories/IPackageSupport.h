#pragma once

namespace Lumiva::Editor::Categories {

// What a list of packaged categories and shop packages holds, so that one list can show both.
class IPackageSupport {
 public:
  virtual ~IPackageSupport() = default;
};

}  // namespace Lumiva::Editor::Categories
