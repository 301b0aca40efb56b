#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/workspace/ITemplateParser.h"
#include "network/records/TemplateCollage.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::TemplatesResourceParser {

// Makes the photo records of one template: its background (a picture or a plain colour), its
// collage cells and the photos it adds. Backgrounds and added photos share one counter, numbered
// from 1; collage cells have their own, numbered from 0. One builder serves one template; create
// it with std::make_shared.
class PhotoResourceBuilder : public Platform::Runtime::Object, public ITemplateParser {
 public:
  using Records = std::vector<Record>;

  // The packaged blank canvas that a colour background is drawn on.
  static constexpr const char* CanvasFile = "ms-appx:///Assets/resources/canvas/canvas_512x512.png";

  PhotoResourceBuilder() = default;

  // An added photo: its "result_image" downloaded, positioned by its "rect".
  Platform::Threading::Task<Record> Parser(Network::AddedObjects item) override;

  // A background picture, downloaded, filling the canvas.
  Platform::Threading::Task<Record> BackGroundPhoto(std::string resultImage);
  // A plain-colour background: the packaged canvas stretched, with the colour text unchanged.
  Record ColorPhoto(std::string color);
  // Appends one record per cell of `collage` to `list`, in document order. Each cell takes the
  // background's corner radius and border thickness and the layout path its cell index names.
  Platform::Threading::Task<void> CollagePhoto(Network::Collage collage, std::shared_ptr<Records> list);

 private:
  Platform::Threading::Task<Record> GetContext(Network::CollageImages item);
  // A record of this builder's kind: a new group id, the photo tool, the next background or
  // photo title.
  Record NewPhotoRecord();

  std::int32_t _layerIndex = 0;
  std::int32_t _collagelayerIndex = 0;
};

}  // namespace LumivaPro::TemplatesResourceParser
