#pragma once

#include <filesystem>
#include <string>

namespace nib::opener {

// The "file://" address of an absolute path: every byte other than an unreserved character or
// "/" is percent-encoded, so the address names exactly that path.
std::string file_uri(const std::filesystem::path& absolute_path);

}  // namespace nib::opener
