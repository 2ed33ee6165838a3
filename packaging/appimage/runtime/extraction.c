/*
 * Walks a squashfs image and recreates each entry under a target folder, stopping at the first
 * failure. The walk hands over a folder before its contents, so the folder exists by the time its
 * files are written. A failing step leaves its cause in errno, from which the walk's loop makes
 * the message. Removal goes the other way, contents before their folder.
 */
#include "extraction.h"

#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <limits.h>
#include <squashfuse/squashfuse.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { chunk_size = 128 * 1024 };

// A write may take fewer bytes than asked, so the loop moves on by what was taken until nothing is
// left.
static int write_all(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    bytes += written;
    size -= (size_t)written;
  }
  return 0;
}

static int extract_file(sqfs* fs, sqfs_inode* inode, const char* path, mode_t mode) {
  // With the old name gone, O_EXCL creates a fresh file: a symbolic link already at the path is
  // replaced, not followed.
  unlink(path);
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  // Static, which keeps 128 KiB off the stack; two threads must therefore not extract at once.
  static char buffer[chunk_size];
  const sqfs_off_t total = (sqfs_off_t)inode->xtra.reg.file_size;
  int result = 0;
  // A file of 300 KiB is copied in pieces of 128, 128 and 44 KiB, provided each read is full;
  // `size` comes back as the count really read.
  for (sqfs_off_t at = 0; result == 0 && at < total;) {
    sqfs_off_t size = total - at < chunk_size ? total - at : chunk_size;
    // A read that yields nothing before `total` is reached counts as a failure; otherwise the loop
    // would never end.
    if (sqfs_read_range(fs, inode, at, &size, buffer) != SQFS_OK || size <= 0 ||
        write_all(fd, buffer, (size_t)size) != 0) {
      // The caller clears errno before each entry, so zero here means the library failed without a
      // system error.
      if (errno == 0) errno = EIO;
      result = -1;
    }
    at += size;
  }
  if (close(fd) != 0) result = -1;
  // The permissions as packed, whatever the umask.
  return result == 0 ? chmod(path, mode) : -1;
}

static int extract_link(sqfs* fs, sqfs_inode* inode, const char* path) {
  char target[PATH_MAX];
  size_t size = sizeof target;
  if (sqfs_readlink(fs, inode, target, &size) != SQFS_OK) {
    errno = EIO;
    return -1;
  }
  unlink(path);
  return symlink(target, path);
}

static int extract_entry(sqfs* fs, sqfs_traverse* walk, const char* target, bool list) {
  sqfs_inode inode;
  if (sqfs_inode_get(fs, &inode, sqfs_dentry_inode(&walk->entry)) != SQFS_OK) {
    errno = EIO;
    return -1;
  }
  char path[PATH_MAX];
  // snprintf returns the length it needed, so a path that would be cut short is refused rather
  // than written elsewhere.
  if (snprintf(path, sizeof path, "%s/%s", target, walk->path) >= (int)sizeof path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  // Keeps the read, write and execute bits only; setuid, setgid and sticky are dropped.
  const mode_t mode = (mode_t)(inode.base.mode & 0777);
  int result = 0;
  switch (inode.base.inode_type) {
    case SQUASHFS_DIR_TYPE:
    case SQUASHFS_LDIR_TYPE:
      // Writable by its owner while its contents are written; its own bits come after them.
      result = mkdir(path, 0700) == 0 || errno == EEXIST ? chmod(path, mode | 0700) : -1;
      break;
    case SQUASHFS_REG_TYPE:
    case SQUASHFS_LREG_TYPE:
      result = extract_file(fs, &inode, path, mode);
      break;
    case SQUASHFS_SYMLINK_TYPE:
    case SQUASHFS_LSYMLINK_TYPE:
      result = extract_link(fs, &inode, path);
      break;
    default:  // devices, pipes and sockets have no place in an AppDir
      // Counts as success, and returning here keeps the skipped entry out of the listing.
      return 0;
  }
  if (result == 0 && list) printf("%s\n", path);
  return result;
}

int extract_image(const char* image, off_t offset, const char* target, bool list) {
  sqfs fs;
  if (sqfs_open_image(&fs, image, (size_t)offset) != SQFS_OK) {
    fprintf(stderr, "%s: no squashfs image at offset %lld of this file\n", image,
            (long long)offset);
    return -1;
  }
  if (mkdir(target, 0755) != 0 && errno != EEXIST) {
    fprintf(stderr, "%s: cannot make %s: %s\n", image, target, strerror(errno));
    sqfs_destroy(&fs);
    return -1;
  }
  sqfs_traverse walk;
  int result = 0;
  if (sqfs_traverse_open(&walk, &fs, sqfs_inode_root(&fs)) != SQFS_OK) {
    fprintf(stderr, "%s: cannot read the image's root folder\n", image);
    result = -1;
  } else {
    sqfs_err error = SQFS_OK;
    while (result == 0 && sqfs_traverse_next(&walk, &error)) {
      // The walk reports a folder's end as a step of its own, with nothing to extract.
      if (walk.dir_end) continue;
      errno = 0;
      if (extract_entry(&fs, &walk, target, list) != 0) {
        fprintf(stderr, "%s: cannot extract %s: %s\n", image, walk.path, strerror(errno));
        result = -1;
      }
    }
    // The walk's loop ends both after the last entry and on a read error; only `error` tells them
    // apart.
    if (result == 0 && error != SQFS_OK) {
      fprintf(stderr, "%s: the image is damaged\n", image);
      result = -1;
    }
    sqfs_traverse_close(&walk);
  }
  sqfs_destroy(&fs);
  fflush(stdout);
  return result;
}

static int remove_one(const char* path, const struct stat* status, int kind, struct FTW* walk) {
  (void)status;
  (void)walk;
  return kind == FTW_DP ? rmdir(path) : unlink(path);
}

int remove_tree(const char* path) {
  // FTW_DEPTH visits contents first, so rmdir finds each folder empty; FTW_PHYS removes symbolic
  // links themselves and leaves their targets alone.
  return nftw(path, remove_one, 16, FTW_DEPTH | FTW_PHYS);
}
