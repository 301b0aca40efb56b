#include "engine/brushes/SVGNodeBean.h"

#include "platform/runtime/Exceptions.h"

namespace Inkora {

void SVGNodeBean::AddNodeCommand(std::shared_ptr<SVGNodeCommands> command) {
  ThrowIfDisposed();
  if (!command) throw Platform::Runtime::ArgumentNullException("command");
  commands_.push_back(std::move(command));
  ++version_;
}

const std::vector<std::shared_ptr<SVGNodeCommands>>& SVGNodeBean::Commands() const {
  ThrowIfDisposed();
  return commands_;
}

}  // namespace Inkora
