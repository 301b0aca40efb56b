#pragma once

#include <memory>
#include <vector>

#include "platform/json/Codec.h"
#include "platform/runtime/ObservableCollection.h"

namespace Platform::Json {

// An observable list held by reference: a JSON null or a missing key leaves no list at all, which
// records tell apart from an empty one.
template <class T>
struct Codec<std::shared_ptr<Runtime::ObservableCollection<T>>> {
  static constexpr bool Nullable = true;
  static std::shared_ptr<Runtime::ObservableCollection<T>> Read(const Node& node) {
    if (node.IsNull()) return nullptr;
    return std::make_shared<Runtime::ObservableCollection<T>>(Codec<std::vector<T>>::Read(node));
  }
  static void Write(Writer& writer, const std::shared_ptr<Runtime::ObservableCollection<T>>& list) {
    if (list) Codec<std::vector<T>>::Write(writer, list->Items());
    else writer.Null();
  }
};

}  // namespace Platform::Json
