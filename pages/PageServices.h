#pragma once

namespace LumivaPro::Views {

// Gives the shell's start-up its first pages: the landing page and the sign-in page.
void RegisterStartupPages();

}  // namespace LumivaPro::Views
