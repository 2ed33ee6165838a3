// Unpacks the AppImage's squashfs image into a folder, without FUSE.
#pragma once

#include <stdbool.h>
#include <sys/types.h>

// Writes every directory, file and symbolic link of the image at `offset` in `image` under
// `target` (created when missing), with the image's permission bits. With `list`, prints each
// path written, as `target`/path. Returns 0, or -1 after saying on standard error what failed.
int extract_image(const char* image, off_t offset, const char* target, bool list);

// Removes the folder `path` and everything in it. Returns 0, or -1.
int remove_tree(const char* path);
