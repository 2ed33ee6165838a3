/*
 * Compresses a whole byte span with one encoder call, into a buffer sized for the worst case and
 * then trimmed.
 */
#include "frontend/generator/brotli_compress.h"

#include <brotli/encode.h>

#include <stdexcept>
#include <string>

namespace quillmere::asset_gen {

std::vector<std::uint8_t> brotli_compress(std::span<const std::uint8_t> bytes) {
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  if (size == 0) {
    throw std::runtime_error("file too large to compress: " + std::to_string(bytes.size()) +
                             " bytes");
  }
  std::vector<std::uint8_t> stream(size);
  // `size` goes in as the buffer's capacity and comes back as the number of bytes written, which
  // the resize below relies on.
  if (BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                            bytes.size(), bytes.data(), &size, stream.data()) != BROTLI_TRUE) {
    throw std::runtime_error("Brotli compression failed for " + std::to_string(bytes.size()) +
                             " bytes");
  }
  stream.resize(size);
  return stream;
}

}  // namespace quillmere::asset_gen
