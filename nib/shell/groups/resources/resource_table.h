#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "nib/shell/resource.h"

namespace nib {

// The host objects of every web view, each under a number ("rid") unique in the process. A page
// reaches only its own web view's objects; they are dropped when the web view is destroyed or
// the page closes them. Objects another object holds (the items of a menu) stay alive there.
class ResourceTable {
 public:
  std::uint64_t add(std::string_view webview_label, std::shared_ptr<Resource> resource);
  std::shared_ptr<Resource> find(std::string_view webview_label, std::uint64_t rid) const;
  bool close(std::string_view webview_label, std::uint64_t rid);
  void drop_webview(std::string_view webview_label);
  std::size_t size(std::string_view webview_label) const;

 private:
  std::map<std::string, std::map<std::uint64_t, std::shared_ptr<Resource>>, std::less<>> tables_;
  std::uint64_t next_rid_ = 1;
};

}  // namespace nib
