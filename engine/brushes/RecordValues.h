#pragma once

#include <memory>
#include <utility>

// The properties of the brushes' parameter records: plain stores that refuse once the record is
// disposed and bump `version` at every set. The parent layer is held weakly: the layer owns the
// brushes that hold the record.
#define INKORA_RECORD_VALUE(Type, Name, field, version) \
  Type Name() const {                                   \
    ThrowIfDisposed();                                  \
    return field;                                       \
  }                                                     \
  void Name(Type value) {                               \
    ThrowIfDisposed();                                  \
    field = std::move(value);                           \
    ++version;                                          \
  }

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
