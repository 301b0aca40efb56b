#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "engine/brushes/RecordValue.h"
#include "engine/core/Closable.h"
#include "platform/graphics/Bitmap.h"
#include "platform/storage/Stream.h"

namespace Inkora {

class Layer;
class XUImage;

// The eraser brushes' settings. Every setter, and every change of an undo or redo list, bumps
// Version(). After Dispose every member raises the object-disposed error.
// The undo and redo lists of an eraser's record, and its version.
template <class Entry>
class UndoRecord : public Closable {
 public:
  using Entries = std::deque<Entry>;

  const Entries& UndoList() const {
    ThrowIfDisposed();
    return undo_;
  }
  const Entries& RedoList() const {
    ThrowIfDisposed();
    return redo_;
  }
  void PushUndo(Entry entry) { Push(undo_, std::move(entry)); }
  void PopUndo() { Pop(undo_); }
  void PushRedo(Entry entry) { Push(redo_, std::move(entry)); }
  void PopRedo() { Pop(redo_); }
  void ClearRedo() {
    ThrowIfDisposed();
    redo_.clear();
    ++version_;
  }
  std::uint64_t Version() const { return version_; }

 protected:
  void ClearLists() {
    undo_.clear();
    redo_.clear();
  }
  std::uint64_t version_ = 1;

 private:
  void Push(Entries& list, Entry entry) {
    ThrowIfDisposed();
    list.push_back(std::move(entry));
    ++version_;
  }
  void Pop(Entries& list) {
    ThrowIfDisposed();
    if (list.empty()) return;
    list.pop_back();
    ++version_;
  }
  Entries undo_, redo_;
};

class LassoBrushInfo final : public Closable {
 public:
  INKORA_RECORD_LAYER(parentLayer_, version_)
  INKORA_RECORD_VALUE(float, Opacity, opacity_)
  std::uint64_t Version() const { return version_; }

 private:
  std::weak_ptr<Layer> parentLayer_;
  float opacity_ = 0;
  std::uint64_t version_ = 1;
};

// Undo and redo entries are whole pictures of the layer.
class SimpleInfo final : public UndoRecord<std::shared_ptr<Platform::Graphics::Bitmap>> {
 public:
  INKORA_RECORD_VALUE(float, BrushWidth, brushWidth_)
  INKORA_RECORD_VALUE(bool, isPathCreated, isPathCreated_)
  INKORA_RECORD_VALUE(bool, eraseUndo, eraseUndo_)
  INKORA_RECORD_VALUE(bool, eraseRedo, eraseRedo_)
  INKORA_RECORD_VALUE(bool, IsUndo, isUndo_)
  INKORA_RECORD_VALUE(bool, IsDraw, isDraw_)
  INKORA_RECORD_VALUE(float, BrushHardness, brushHardness_)
  INKORA_RECORD_VALUE(float, BrushOpacity, brushOpacity_)
  INKORA_RECORD_VALUE(std::shared_ptr<XUImage>, MaskImage, maskImage_)
  INKORA_RECORD_LAYER(parentLayer_, version_)
  INKORA_RECORD_VALUE(std::shared_ptr<Platform::Runtime::Object>, BrushImage, brushImage_)
  INKORA_RECORD_VALUE(std::shared_ptr<Platform::Runtime::Object>, stream, stream_)

 protected:
  void Teardown() override;

 private:
  float brushWidth_ = 0, brushHardness_ = 0, brushOpacity_ = 0;
  bool isPathCreated_ = false, eraseUndo_ = false, eraseRedo_ = false, isUndo_ = false, isDraw_ = false;
  std::shared_ptr<XUImage> maskImage_;
  std::weak_ptr<Layer> parentLayer_;
  std::shared_ptr<Platform::Runtime::Object> brushImage_, stream_;
};

// One state of an erased layer: its pixels over `rect`, the rest as the state before. The
// first entry is the unerased picture, whole.
struct ErasedState {
  std::shared_ptr<Platform::Graphics::Bitmap> pixels;
  Platform::Graphics::RectU rect;
};

class EraseBrushInfo final : public UndoRecord<ErasedState> {
 public:
  INKORA_RECORD_VALUE(float, BrushWidth, brushWidth_)
  INKORA_RECORD_VALUE(bool, Released, released_)
  INKORA_RECORD_VALUE(bool, IsUndo, isUndo_)
  INKORA_RECORD_VALUE(bool, IsRedo, isRedo_)
  INKORA_RECORD_VALUE(bool, IsDraw, isDraw_)
  INKORA_RECORD_VALUE(float, BrushHardness, brushHardness_)
  INKORA_RECORD_VALUE(float, BrushOpacity, brushOpacity_)
  INKORA_RECORD_VALUE(float, ShapeWidth, shapeWidth_)
  INKORA_RECORD_VALUE(float, ShapeHeight, shapeHeight_)
  INKORA_RECORD_VALUE(std::shared_ptr<XUImage>, MaskImage, maskImage_)
  INKORA_RECORD_LAYER(parentLayer_, version_)
  INKORA_RECORD_VALUE(std::shared_ptr<XUImage>, BrushImage, brushImage_)
  INKORA_RECORD_VALUE(std::shared_ptr<Platform::Storage::Stream>, stream, stream_)

  // The part of the layer (pixels) that strokes changed since the last undo entry was taken.
  const Platform::Graphics::RectU& Unsaved() const { return unsaved_; }
  void Unsaved(const Platform::Graphics::RectU& value) { unsaved_ = value; }

 protected:
  void Teardown() override;

 private:
  float brushWidth_ = 0, brushHardness_ = 0, brushOpacity_ = 0, shapeWidth_ = 0, shapeHeight_ = 0;
  bool released_ = false, isUndo_ = false, isRedo_ = false, isDraw_ = false;
  std::shared_ptr<XUImage> maskImage_, brushImage_;
  std::weak_ptr<Layer> parentLayer_;
  std::shared_ptr<Platform::Storage::Stream> stream_;
  Platform::Graphics::RectU unsaved_;
};


}  // namespace Inkora
