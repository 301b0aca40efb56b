/*
 * Registers the tile's caption, icon key and size with the runtime type system as properties that
 * can be read and written by name.
 */
#include "start/landing/LandingElementModelInfo.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(Lumiva::Models::Landing::LandingElementModelInfo) {
  using M = Lumiva::Models::Landing::LandingElementModelInfo;
  type.Base<Lumiva::BindableBase>();
  type.Property("Title", &M::Title, &M::Title);
  type.Property("Thumbnail", &M::Thumbnail, &M::Thumbnail);
  type.Property("Width", &M::Width, &M::Width);
  type.Property("Height", &M::Height, &M::Height);
}
