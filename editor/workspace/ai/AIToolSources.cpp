/*
 * Supplies ids and random numbers through replaceable process-wide sources, falling back to real
 * randomness when none is set.
 */
#include "editor/workspace/ai/AIToolSources.h"

#include <random>

#include "platform/runtime/GlobalSlot.h"

namespace LumivaPro::Editor {

namespace {

Platform::Runtime::GlobalSlot<AIToolSources::GuidSource> guidSource;
Platform::Runtime::GlobalSlot<AIToolSources::NumberSource> numberSource;

}  // namespace

Platform::Security::Guid AIToolSources::NewGuid() {
  const auto source = guidSource.Get();
  return source ? source() : Platform::Security::Guid::NewGuid();
}

// Both bounds can be returned, so 1 and 3 may give 1, 2 or 3; the minimum must not exceed the
// maximum.
int AIToolSources::NextInt(int minInclusive, int maxInclusive) {
  if (const auto source = numberSource.Get()) return source(minInclusive, maxInclusive);
  std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(minInclusive, maxInclusive)(generator);
}

// Replaces both sources together; an empty function restores the built-in one.
void AIToolSources::Use(GuidSource guids, NumberSource numbers) {
  guidSource.Set(std::move(guids));
  numberSource.Set(std::move(numbers));
}

}  // namespace LumivaPro::Editor
