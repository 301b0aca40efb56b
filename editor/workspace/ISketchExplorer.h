/*
 * Declares the sketch explorer's switches and its source image as getter and setter pairs that
 * share a name and differ only by argument. The interface holds no state, so an implementer must
 * store the values and decide what a setter triggers.
 */
#pragma once

#include <memory>

namespace Lumiva::IO {
class VFile;
}

namespace LumivaPro::Explorers {

// The sketch explorer as the workspace uses it.
class ISketchExplorer {
 public:
  virtual ~ISketchExplorer() = default;
  virtual bool IsQuick() const = 0;
  virtual void IsQuick(bool value) = 0;
  virtual bool DefaultOrRecent() const = 0;
  virtual void DefaultOrRecent(bool value) = 0;
  virtual bool IsCommand() const = 0;
  virtual void IsCommand(bool value) = 0;
  virtual bool IsSourceImageChange() const = 0;
  virtual void IsSourceImageChange(bool value) = 0;
  // Notifies "SourceImage".
  virtual std::shared_ptr<Lumiva::IO::VFile> SourceImage() const = 0;
  virtual void SourceImage(std::shared_ptr<Lumiva::IO::VFile> value) = 0;
};

}  // namespace LumivaPro::Explorers
