#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace nib {

// A file name for a download from the name the server or page suggested: its last path
// component as well-formed UTF-8 (each ill-formed part one U+FFFD), without control characters,
// path separators, leading dots or trailing dots and spaces, at most 200 bytes (cut at a
// character boundary, keeping the extension); "download" when nothing is left. Never empty, and
// a name it gives comes back unchanged.
std::string download_file_name(std::string_view suggested);

// "name.ext" numbered `n`: "name (n).ext" ("archive (n).tar.gz"; "name (n)" without extension);
// `n` 0 is the name itself.
std::string numbered_file_name(std::string_view name, unsigned n);

// The name a download is written under while it runs, never its final name.
std::string partial_file_name(std::string_view final_name);

// The first of `name`, "name (1)", "name (2)" ... that `taken` says is free. A name counts as
// taken when the file or its partial file exists, so two downloads of one name never share it.
std::string free_file_name(std::string_view name,
                           const std::function<bool(const std::string&)>& taken);

}  // namespace nib
