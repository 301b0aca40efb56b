#pragma once

#include <functional>
#include <string>

#include "platform/security/Guid.h"

namespace LumivaPro::Editor {

// Where the AI tools take new ids and random numbers from, so that a test can script them.
// Without a script: a new random GUID, and a newly seeded generator for every number.
class AIToolSources final {
 public:
  using GuidSource = std::function<Platform::Security::Guid()>;
  using NumberSource = std::function<int(int minInclusive, int maxInclusive)>;

  static Platform::Security::Guid NewGuid();
  // 32 lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by hyphens.
  static std::string NewGuidText() { return NewGuid().ToString(); }
  static int NextInt(int minInclusive, int maxInclusive);

  // An empty source goes back to the default.
  static void Use(GuidSource guids, NumberSource numbers);
};

}  // namespace LumivaPro::Editor
