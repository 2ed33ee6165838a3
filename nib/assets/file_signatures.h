#pragma once

#include <span>
#include <string_view>

#include "nib/assets/file_signature.h"

namespace nib {

// The known file signatures, most specific first: the first one that matches decides.
std::span<const FileSignature> file_signatures();

// The tag prefixes (upper case) that mark a text as HTML.
std::span<const std::string_view> html_tag_prefixes();

}  // namespace nib
