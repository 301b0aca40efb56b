#pragma once

#include <utility>

// One property of a brush parameter record (a Closable with a `version_` counter): the getter
// and setter refuse after disposal, and the setter bumps the version so that a layer reading
// the record by reference never misses a change.
#define INKORA_RECORD_VALUE(Type, Name, field) \
  Type Name() const {                          \
    ThrowIfDisposed();                         \
    return field;                              \
  }                                            \
  void Name(Type value) {                      \
    ThrowIfDisposed();                         \
    field = std::move(value);                  \
    ++version_;                                \
  }
