// Where the squashfs image of this AppImage lies: the runtime is an ELF program and the image
// is appended to its file, right after the ELF file's last byte.
#pragma once

#include <stddef.h>
#include <sys/types.h>

// The absolute path of the running file (the AppImage itself), written into `path` (of
// `size` bytes). Returns 0, or -1 with errno set.
int own_image_path(char* path, size_t size);

// The offset of the appended image in the ELF file at `path`: the end of the furthest of its
// section header table, program headers, sections and segments. Returns -1 when the file is
// not a 64-bit ELF file or cannot be read.
off_t own_image_offset(const char* path);
