#pragma once

namespace LumivaPro::Catalogues {

// The catalogues' part of the application's start-up: the explorers' and the shop's rows of the
// service locator and their entries in the explorer registry, as those subsystems land. The
// template selectors need no registration beyond their reflected types. The shop provides its
// object downloader, its package lists and the font list.
void ProvideServices();

}  // namespace LumivaPro::Catalogues
