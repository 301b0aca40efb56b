/*
 * Both bodies are empty: Present draws nothing and Bind never calls its callback.
 */
#include "engine/core/ContextSourcePresenter.h"

namespace Inkora {

void ContextSourcePresenter::Present(DrawingContext&) {}

void ContextSourcePresenter::Bind(DrawingContext&, std::function<void()>) {}

}  // namespace Inkora
