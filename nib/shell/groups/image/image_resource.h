#pragma once

#include <utility>

#include "nib/image/rgba_image.h"
#include "nib/shell/resource.h"

namespace nib {

// An image a page made, in the resource table.
class ImageResource final : public Resource {
 public:
  explicit ImageResource(RgbaImage image) : image_(std::move(image)) {}
  const RgbaImage& image() const { return image_; }

 private:
  RgbaImage image_;
};

}  // namespace nib
