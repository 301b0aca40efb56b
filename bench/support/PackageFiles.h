#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "platform/storage/PathResolver.h"

namespace Lumiva::Bench {

// The text of a packaged file ("ms-appx:///…"); empty where there is none.
inline std::string PackageFileText(const std::string& address) {
  std::ifstream in(Platform::Storage::PathResolver::FromApplicationUri(address));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace Lumiva::Bench
