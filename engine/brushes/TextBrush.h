#pragma once

#include <memory>

#include "engine/brushes/PendingPicture.h"
#include "engine/brushes/TextBrushInfo.h"
#include "engine/core/Brush.h"

namespace Inkora {

// Paints its record's text into the layer, replacing what the layer held: the layout that the
// record's last CreateResources built, outlined and filled. The touches are not read.
class TextBrush final : public Brush {
 public:
  explicit TextBrush(std::shared_ptr<TextBrushInfo> info);

  // Releases the record: from then on the brush paints nothing and completes.
  void DXDispose() override;
  // Paints nothing and does not complete while the fill image loads. A record without a layout
  // (no CreateResources yet) paints nothing and completes.
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  const std::shared_ptr<TextBrushInfo>& Info() const { return info_; }

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<TextBrushInfo> info_;
  PendingPicture fillImage_;
};

}  // namespace Inkora
