#pragma once

#include "platform/ui/lists/ListViewBase.h"

namespace LumivaPro::Views {

// The items of one background category. A pick here is the pick of the background control that
// shows the category, whichever row of its list this is.
class BackgroundItemsGridView : public Platform::UI::GridView {
 public:
  BackgroundItemsGridView();

 private:
  void HandOverSelection();
};

}  // namespace LumivaPro::Views
