#pragma once

#include <iterator>
#include <memory>

#include "platform/runtime/Exceptions.h"

namespace Quillon::Extension {

class CollectionExt {
 public:
  // Appends one by one, so each append raises the collection's own change notification.
  template <class Collection, class Range>
    requires requires(Collection& coll, const Range& addColl) { coll.Add(*std::begin(addColl)); }
  static void AddRange(Collection& coll, const Range& addColl) {
    for (const auto& item : addColl) coll.Add(item);
  }
  template <class Collection, class Range>
  static void AddRange(const std::shared_ptr<Collection>& coll, const Range& addColl) {
    if (!coll) throw Platform::Runtime::NullReferenceException();
    AddRange(*coll, addColl);
  }
};

}  // namespace Quillon::Extension
