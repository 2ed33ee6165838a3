/*
 * Lets pages create images and read them back by id. The three creating commands each end in keep,
 * which stores the pixels in the ResourceTable under the calling web view and answers with the new
 * id; "rgba" and "size" look that id up again through image_arg. Bad input is reported by throwing
 * CommandFailure before anything is stored.
 */
#include "nib/shell/groups/image/image_commands.h"

#include <fstream>
#include <utility>
#include <variant>

#include "nib/image/image_decode.h"
#include "nib/shell/geometry_json.h"
#include "nib/shell/groups/resources/resource_args.h"
#include "nib/shell/texts.h"
#include "nib/text/utf8_path.h"

namespace nib {
namespace {

// Image files larger than this are not read.
constexpr std::uintmax_t kMaxImageFileBytes = std::uintmax_t{64} * 1024 * 1024;

RgbaImage decoded_or_fail(std::variant<RgbaImage, std::string> decoded) {
  // The decoder answers with either pixels or an error text; the text becomes the command's
  // failure.
  if (auto* error = std::get_if<std::string>(&decoded)) {
    throw CommandFailure(*error);
  }
  return std::get<RgbaImage>(std::move(decoded));
}

std::vector<std::uint8_t> read_image_file(const std::string& path) {
  const std::filesystem::path file_path = path_from_utf8(path);
  std::error_code error;
  // The size is asked for first, so an oversized file is refused before memory is set aside for
  // it. A file of exactly the limit is still read.
  const auto size = std::filesystem::file_size(file_path, error);
  if (error) {
    throw CommandFailure(texts::file_unreadable(path, error.message()));
  }
  if (size > kMaxImageFileBytes) {
    throw CommandFailure(texts::file_too_large(path, kMaxImageFileBytes));
  }
  std::ifstream file(file_path, std::ios::binary);
  std::vector<std::uint8_t> bytes(size);
  // A file that cannot be opened, or has shrunk since its size was taken, fails here instead of
  // being decoded in part.
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    throw CommandFailure(texts::file_unreadable(path, "read failed"));
  }
  return bytes;
}

}  // namespace

std::shared_ptr<ImageResource> image_arg(const ResourceTable& table, const CommandArgs& args,
                                         const CallContext& context, std::string_view name) {
  return resource_arg<ImageResource>(table, args, context, name, "an image");
}

ImageCommands::ImageCommands(ResourceTable& table) : CommandGroup("image") {
  // The handlers below copy this lambda, since it is local to the constructor; the table is held
  // by reference and must outlive them.
  const auto keep = [&table](const CallContext& context, RgbaImage image) {
    return nlohmann::json(
        table.add(context.webview_label, std::make_shared<ImageResource>(std::move(image))));
  };
  add("new", [keep](const CommandArgs& args, const CallContext& context) {
    RgbaImage image;
    image.rgba = args.required_bytes("rgba");
    image.width = static_cast<std::uint32_t>(args.required_count("width", kMaxImageSide));
    image.height = static_cast<std::uint32_t>(args.required_count("height", kMaxImageSide));
    // The first factor is widened so the product is computed in 64 bits. An image of 2 by 3 pixels
    // needs 24 bytes.
    const std::uint64_t expected = std::uint64_t{image.width} * image.height * 4;
    // Tested before the length, because a side of 0 expects 0 bytes and an empty buffer would
    // match.
    if (image.width == 0 || image.height == 0) {
      throw CommandFailure(texts::image_empty());
    }
    if (image.rgba.size() != expected) {
      throw CommandFailure(
          texts::rgba_length_mismatch(image.rgba.size(), image.width, image.height));
    }
    return keep(context, std::move(image));
  });
  add("from_bytes", [keep](const CommandArgs& args, const CallContext& context) {
    const std::vector<std::uint8_t> bytes = args.required_bytes("bytes");
    return keep(context, decoded_or_fail(decode_image(bytes)));
  });
  add("from_path", [keep](const CommandArgs& args, const CallContext& context) {
    const std::string path = args.required_string("path");
    // System calls end a path at the first NUL, so the file opened would not be the one named.
    if (path.empty() || path.find('\0') != std::string::npos) {
      args.fail("path", "a non-empty path without NUL bytes");
    }
    return keep(context, decoded_or_fail(decode_image(read_image_file(path))));
  });
  add("rgba", [&table](const CommandArgs& args, const CallContext& context) {
    // The pixels become a JSON array with one number per byte.
    return nlohmann::json(image_arg(table, args, context, "rid")->image().rgba);
  });
  add("size", [&table](const CommandArgs& args, const CallContext& context) {
    // The shared pointer is gone after this statement; the reference relies on the table still
    // holding the image.
    const RgbaImage& image = image_arg(table, args, context, "rid")->image();
    return to_json(PhysicalSize{image.width, image.height});
  });
}

}  // namespace nib
