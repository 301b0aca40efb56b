#pragma once

#include <memory>
#include <utility>

// The properties of the brushes' parameter records (Closables): the getter and setter refuse after
// disposal, and the setter bumps a version counter so that a layer reading the record by
// reference never misses a change.
#define INKORA_RECORD_VALUE_WITH(Type, Name, field, version) \
  Type Name() const {                                        \
    ThrowIfDisposed();                                       \
    return field;                                            \
  }                                                          \
  void Name(Type value) {                                    \
    ThrowIfDisposed();                                       \
    field = std::move(value);                                \
    ++version;                                               \
  }

#define INKORA_RECORD_VALUE(Type, Name, field) INKORA_RECORD_VALUE_WITH(Type, Name, field, version_)

// The parent layer, held weakly: the layer owns the brushes that hold the record.
#define INKORA_RECORD_LAYER(field, version)               \
  std::shared_ptr<Layer> ParentLayer() const {            \
    ThrowIfDisposed();                                    \
    return field.lock();                                  \
  }                                                       \
  void ParentLayer(const std::shared_ptr<Layer>& value) { \
    ThrowIfDisposed();                                    \
    field = value;                                        \
    ++version;                                            \
  }
