// The squashfs library can read images compressed with lz4 and lzo, but Debian ships those two
// decompressors only as shared libraries. Images of this project are compressed with zstd, so
// rather than make every AppImage depend on the system having them, the runtime carries these
// stand-ins, which refuse: such an image is reported as unreadable.
#include <stddef.h>

int LZ4_decompress_safe(const char* source, char* destination, int compressed_size, int capacity);
int lzo1x_decompress_safe(const unsigned char* source, size_t source_size,
                          unsigned char* destination, size_t* destination_size, void* work);

int LZ4_decompress_safe(const char* source, char* destination, int compressed_size, int capacity) {
  (void)source;
  (void)destination;
  (void)compressed_size;
  (void)capacity;
  return -1;
}

int lzo1x_decompress_safe(const unsigned char* source, size_t source_size,
                          unsigned char* destination, size_t* destination_size, void* work) {
  (void)source;
  (void)source_size;
  (void)destination;
  (void)destination_size;
  (void)work;
  return -1;  // LZO_E_ERROR
}
