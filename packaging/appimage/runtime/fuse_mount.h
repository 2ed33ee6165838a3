// Mounts the AppImage's squashfs image read-only through FUSE and serves it from a thread of
// this process.
#pragma once

#include <sys/types.h>

typedef struct image_mount image_mount;

// Mounts the image at `offset` in `image` on `mount_point` (an empty folder). Returns the
// mount, or NULL with a one-line reason (what libfuse or fusermount3 said, or why there is no
// FUSE) written into `reason` (of `reason_size` bytes); nothing is printed.
image_mount* mount_image(const char* image, off_t offset, const char* mount_point, char* reason,
                         size_t reason_size);

// Unmounts it and frees it.
void unmount_image(image_mount* mount);
