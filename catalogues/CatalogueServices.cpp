#include "catalogues/CatalogueServices.h"

namespace LumivaPro::Catalogues {

void ProvideServices() {}

}  // namespace LumivaPro::Catalogues
