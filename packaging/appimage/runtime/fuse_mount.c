/*
 * Mounts a squashfs image through libfuse's low-level interface, with squashfuse's handlers
 * answering the kernel's requests on a separate thread. While the mount is set up, standard error
 * points at a memory file, from which a failure's first line is taken. The mount owns the
 * squashfuse state, the channel and the thread. A step that fails after the allocation releases
 * what the earlier ones made.
 */
#include "fuse_mount.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <squashfuse/ll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

struct image_mount {
  sqfs_ll* ll;
  sqfs_ll_chan channel;
  pthread_t server;
};

static void* serve(void* session) {
  fuse_session_loop((struct fuse_session*)session);
  return NULL;
}

// Copies the first line of what `fd` holds into `reason`.
static void first_line(int fd, char* reason, size_t reason_size) {
  char text[512] = {0};
  // Reads from offset 0 explicitly, since the messages written through the shared descriptor left
  // its position at their end.
  const ssize_t length = pread(fd, text, sizeof text - 1, 0);
  if (length <= 0) {
    snprintf(reason, reason_size, "the mount failed");
    return;
  }
  text[strcspn(text, "\n")] = '\0';
  snprintf(reason, reason_size, "%s", text);
}

// libfuse and fusermount3 report a failed mount on standard error, in several lines; the
// runtime says it in one, so their words go to a memory file while it mounts.
static int capture_stderr(int* saved) {
  // Close-on-exec applies to this descriptor only: the copy dup2 puts on standard error lacks it,
  // so fusermount3 inherits that one and writes here too.
  const int capture = memfd_create("fuse-messages", MFD_CLOEXEC);
  if (capture < 0) return -1;
  // Text already buffered belongs to the real standard error, so it goes out before the switch.
  fflush(stderr);
  *saved = dup(STDERR_FILENO);
  if (*saved < 0 || dup2(capture, STDERR_FILENO) < 0) {
    close(capture);
    return -1;
  }
  return capture;
}

// Flushes before switching back, so that buffered messages still land in the memory file.
static void restore_stderr(int saved) {
  fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
}

image_mount* mount_image(const char* image, off_t offset, const char* mount_point, char* reason,
                         size_t reason_size) {
  // Opened only to learn whether FUSE can be used, which gives a precise reason before anything is
  // allocated.
  const int device = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (device < 0) {
    snprintf(reason, reason_size, "/dev/fuse: %s", strerror(errno));
    return NULL;
  }
  close(device);

  image_mount* mount = calloc(1, sizeof *mount);
  if (mount == NULL) {
    snprintf(reason, reason_size, "%s", strerror(ENOMEM));
    return NULL;
  }
  int saved = -1;
  const int capture = capture_stderr(&saved);
  mount->ll = sqfs_ll_open(image, (size_t)offset);
  struct fuse_lowlevel_ops operations;
  // Handlers not set below stay null, and libfuse answers those requests itself.
  memset(&operations, 0, sizeof operations);
  operations.getattr = sqfs_ll_op_getattr;
  operations.opendir = sqfs_ll_op_opendir;
  operations.releasedir = sqfs_ll_op_releasedir;
  operations.readdir = sqfs_ll_op_readdir;
  operations.lookup = sqfs_ll_op_lookup;
  operations.open = sqfs_ll_op_open;
  operations.create = sqfs_ll_op_create;
  operations.release = sqfs_ll_op_release;
  operations.read = sqfs_ll_op_read;
  operations.readlink = sqfs_ll_op_readlink;
  operations.listxattr = sqfs_ll_op_listxattr;
  operations.getxattr = sqfs_ll_op_getxattr;
  operations.forget = sqfs_ll_op_forget;
  operations.statfs = stfs_ll_op_statfs;
  char program[] = "appimage";
  char option[] = "-o";
  char options[] = "ro,nodev,nosuid,default_permissions";
  char* arguments[] = {program, option, options, NULL};
  struct fuse_args args = FUSE_ARGS_INIT(3, arguments);
  const bool mounted =
      mount->ll != NULL && sqfs_ll_mount(&mount->channel, mount_point, &args, &operations,
                                         sizeof operations, mount->ll) == SQFS_OK;
  fuse_opt_free_args(&args);
  if (capture >= 0) {
    restore_stderr(saved);
    if (!mounted) first_line(capture, reason, reason_size);
    close(capture);
  } else if (!mounted) {
    snprintf(reason, reason_size, "the mount failed");
  }
  if (!mounted) {
    // `ll` is null when the image could not be opened. Otherwise its contents are destroyed first,
    // then the structure itself is freed.
    if (mount->ll != NULL) {
      sqfs_ll_destroy(mount->ll);
      free(mount->ll);
    }
    free(mount);
    return NULL;
  }
  // Starts after standard error is restored, so the thread never runs with it redirected.
  // pthread_create returns its error and does not set errno, hence strerror(error).
  const int error = pthread_create(&mount->server, NULL, serve, mount->channel.session);
  if (error != 0) {
    snprintf(reason, reason_size, "cannot start serving the mount: %s", strerror(error));
    sqfs_ll_unmount(&mount->channel, mount_point);
    sqfs_ll_destroy(mount->ll);
    free(mount->ll);
    free(mount);
    return NULL;
  }
  return mount;
}

void unmount_image(image_mount* mount) {
  struct fuse_session* session = mount->channel.session;
  fuse_session_exit(session);
  // Unmounting ends the serving thread's wait for the next request.
  fuse_session_unmount(session);
  // The thread uses the session and the squashfuse state until its loop returns, so both are
  // released only after the join.
  pthread_join(mount->server, NULL);
  fuse_session_destroy(session);
  sqfs_ll_destroy(mount->ll);
  free(mount->ll);
  free(mount);
}
