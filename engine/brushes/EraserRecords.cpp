#include "engine/brushes/EraserRecords.h"

#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"

namespace Inkora {

const SimpleInfo::Snapshots& SimpleInfo::UndoList() const {
  ThrowIfDisposed();
  return undo_;
}

const SimpleInfo::Snapshots& SimpleInfo::RedoList() const {
  ThrowIfDisposed();
  return redo_;
}

void SimpleInfo::PushUndo(std::shared_ptr<Platform::Graphics::Bitmap> entry) {
  ThrowIfDisposed();
  undo_.push_back(std::move(entry));
  ++version_;
}

void SimpleInfo::PopUndo() {
  ThrowIfDisposed();
  if (undo_.empty()) return;
  undo_.pop_back();
  ++version_;
}

void SimpleInfo::PushRedo(std::shared_ptr<Platform::Graphics::Bitmap> entry) {
  ThrowIfDisposed();
  redo_.push_back(std::move(entry));
  ++version_;
}

void SimpleInfo::PopRedo() {
  ThrowIfDisposed();
  if (redo_.empty()) return;
  redo_.pop_back();
  ++version_;
}

void SimpleInfo::ClearRedo() {
  ThrowIfDisposed();
  redo_.clear();
  ++version_;
}

void SimpleInfo::Teardown() {
  undo_.clear();
  redo_.clear();
  maskImage_.reset();
  parentLayer_.reset();
  brushImage_.reset();
  stream_.reset();
}

const EraseBrushInfo::States& EraseBrushInfo::UndoList() const {
  ThrowIfDisposed();
  return undo_;
}

const EraseBrushInfo::States& EraseBrushInfo::RedoList() const {
  ThrowIfDisposed();
  return redo_;
}

void EraseBrushInfo::PushUndo(ErasedState entry) {
  ThrowIfDisposed();
  undo_.push_back(std::move(entry));
  ++version_;
}

void EraseBrushInfo::PopUndo() {
  ThrowIfDisposed();
  if (undo_.empty()) return;
  undo_.pop_back();
  ++version_;
}

void EraseBrushInfo::PushRedo(ErasedState entry) {
  ThrowIfDisposed();
  redo_.push_back(std::move(entry));
  ++version_;
}

void EraseBrushInfo::PopRedo() {
  ThrowIfDisposed();
  if (redo_.empty()) return;
  redo_.pop_back();
  ++version_;
}

void EraseBrushInfo::ClearRedo() {
  ThrowIfDisposed();
  redo_.clear();
  ++version_;
}

void EraseBrushInfo::Teardown() {
  undo_.clear();
  redo_.clear();
  stream_.reset();
  brushImage_.reset();
  parentLayer_.reset();
  maskImage_.reset();
}

}  // namespace Inkora
