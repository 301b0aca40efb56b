/*
 * Holds a shape's path commands up to a fixed limit. Single adds go through AddNodeCommands, so
 * the limit, the version and the notice are handled in one place.
 */
#include "engine/brushes/SVGNodeBean.h"

#include <algorithm>
#include <string>

#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

void SVGNodeBean::AddNodeCommand(const std::shared_ptr<SVGNodeCommands>& command) {
  ThrowIfDisposed();
  if (!command) throw Platform::Runtime::ArgumentNullException("command");
  AddNodeCommand(command->Value());
}

void SVGNodeBean::AddNodeCommand(const SVGPathCommand& command) {
  AddNodeCommands({&command, 1});
}

void SVGNodeBean::AddNodeCommands(std::span<const SVGPathCommand> commands) {
  ThrowIfDisposed();
  // The inner min keeps this unsigned subtraction from wrapping below zero.
  const std::size_t room = MaxCommands - std::min(commands_.size(), MaxCommands);
  // With room for 3 and 5 commands given, the first 3 are kept and the version moves once.
  const std::size_t kept = std::min(commands.size(), room);
  if (kept > 0) {
    commands_.insert(commands_.end(), commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(kept));
    ++version_;
  }
  if (kept < commands.size()) NoteDropped();
}

void SVGNodeBean::NoteDropped() {
  // A message is written at the first drop; while the flag is set, later drops stay silent.
  if (dropping_) return;
  dropping_ = true;
  Platform::Runtime::DiagnosticTrace::Write("A vector shape holds more than " + std::to_string(MaxCommands) +
                                            " commands; the rest are dropped.");
}

void SVGNodeBean::SetCommand(std::size_t index, const SVGPathCommand& command) {
  ThrowIfDisposed();
  // Only existing commands can be replaced; an index equal to the size fails rather than appends.
  if (index >= commands_.size()) throw Platform::Runtime::ArgumentOutOfRangeException("index");
  commands_[index] = command;
  ++version_;
}

const std::vector<SVGPathCommand>& SVGNodeBean::Commands() const {
  ThrowIfDisposed();
  return commands_;
}

}  // namespace Inkora
