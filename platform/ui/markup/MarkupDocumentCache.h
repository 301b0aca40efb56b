#pragma once

#include <memory>
#include <string_view>

namespace Platform::UI {

class MarkupDocument;

// The package's markup files, each parsed once per process: package files do not change while
// the program runs (a file whose time or size changed is read again). Part of XamlReader.
class MarkupDocumentCache {
 public:
  // The parsed file at a package address ("ms-appx:///…"); fails with XamlParseException for any
  // other address, a missing or unreadable file and bad markup.
  static std::shared_ptr<const MarkupDocument> Read(std::string_view address);
};

}  // namespace Platform::UI
