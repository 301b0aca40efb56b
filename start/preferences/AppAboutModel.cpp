/*
 * Registers the link entry's two strings with the runtime type system as readable and writable
 * properties.
 */
#include "start/preferences/AppAboutModel.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(Lumiva::Models::ApplicationSettings::AppAboutModel) {
  using M = Lumiva::Models::ApplicationSettings::AppAboutModel;
  type.Property("UriName", &M::UriName, &M::UriName);
  type.Property("NavigateUri", &M::NavigateUri, &M::NavigateUri);
}
