#pragma once

namespace LumivaPro::Editor {

// The document's part of the application's start-up: its rows of the service locator
// ("IDrawingServices", "SpritesModel") and the sprite kinds built so far, registered with the
// sprite factory.
void ProvideServices();

}  // namespace LumivaPro::Editor
