#pragma once

// Registration of a selector's template slots as properties. Include only where the selector
// registers its type.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "editor/workspace/selectors/ClassTable.h"
#include "editor/workspace/selectors/TemplateSlots.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::DataTemplateSelectors {

namespace detail {
template <class S, std::size_t N, class Names, std::size_t... I>
void RegisterTemplateSlots(Platform::Runtime::TypeBuilder<S>& type, const Names& names, std::index_sequence<I...>) {
  using Slots = TemplateSlots<N>;
  using Getter = typename Slots::Template (Slots::*)() const;
  using Setter = void (Slots::*)(typename Slots::Template);
  auto one = [&type](std::string name, Getter get, Setter set) { type.Property(std::move(name), get, set); };
  (one(std::string(names[I]), &Slots::template Get<I>, &Slots::template Set<I>), ...);
}
}  // namespace detail

// Inside the PLATFORM_TYPE of S, a TemplateSlots<N>: registers S as a template selector whose
// slot i is the settable property names[i].
template <std::size_t N, class S, class Names>
void RegisterSelector(Platform::Runtime::TypeBuilder<S>& type, const Names& names) {
  static_assert(std::is_base_of_v<TemplateSlots<N>, S>);
  type.template Base<Platform::UI::DataTemplateSelector>();
  detail::RegisterTemplateSlots<S, N>(type, names, std::make_index_sequence<N>{});
}
template <class S, std::size_t N>
void RegisterSelector(Platform::Runtime::TypeBuilder<S>& type, const std::string_view (&names)[N]) {
  RegisterSelector<N>(type, names);
}

// The same for a class table's selector: slot i is named by row i.
template <class S, std::size_t N>
void RegisterSelector(Platform::Runtime::TypeBuilder<S>& type, const ClassRow (&rows)[N]) {
  std::array<std::string_view, N> names;
  for (std::size_t i = 0; i < N; ++i) names[i] = rows[i].templateName;
  RegisterSelector<N>(type, names);
}

}  // namespace LumivaPro::DataTemplateSelectors
