#pragma once

namespace nib {

// A host object a page made (an image, a menu, a menu item) and refers to by number.
class Resource {
 public:
  virtual ~Resource() = default;
};

}  // namespace nib
