#include "network/records/Template.h"

#include "platform/runtime/TypeBuilder.h"

// The template lists show each template's small preview.
PLATFORM_TYPE(LumivaPro::Network::Template) {
  type.Base<Lumiva::BindableBase>();
  type.Property("PreviewUrl240x240", &LumivaPro::Network::Template::PreviewUrl240x240);
}
