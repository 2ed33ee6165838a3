#include "nib/assets/brotli_decode.h"

#include <brotli/decode.h>

#include <memory>

namespace nib {
namespace {

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

// First output buffer size: text compresses to roughly a quarter, so this usually suffices.
std::size_t initial_output_size(std::size_t stream_size) {
  return stream_size * 4 + 256;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t> stream) {
  const std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> output(initial_output_size(stream.size()));
  std::size_t available_in = stream.size();
  const std::uint8_t* next_in = stream.data();
  std::size_t written = 0;
  for (;;) {
    std::size_t available_out = output.size() - written;
    std::uint8_t* next_out = output.data() + written;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    written = output.size() - available_out;
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      if (available_in != 0) {
        return std::nullopt;  // trailing bytes: not one stream
      }
      output.resize(written);
      return output;
    }
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
      return std::nullopt;  // corrupt, or truncated (needs more input than there is)
    }
    output.resize(output.size() * 2);
  }
}

}  // namespace nib
