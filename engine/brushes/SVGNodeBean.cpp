#include "engine/brushes/SVGNodeBean.h"

#include <string>

#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

void SVGNodeBean::AddNodeCommand(std::shared_ptr<SVGNodeCommands> command) {
  ThrowIfDisposed();
  if (!command) throw Platform::Runtime::ArgumentNullException("command");
  if (commands_.size() >= MaxCommands) {
    if (!dropping_) {
      dropping_ = true;
      Platform::Runtime::DiagnosticTrace::Write("A vector shape holds more than " + std::to_string(MaxCommands) +
                                                " commands; the rest are dropped.");
    }
    return;
  }
  commands_.push_back(std::move(command));
  ++version_;
}

const std::vector<std::shared_ptr<SVGNodeCommands>>& SVGNodeBean::Commands() const {
  ThrowIfDisposed();
  return commands_;
}

}  // namespace Inkora
