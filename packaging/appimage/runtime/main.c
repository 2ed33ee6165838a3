// The runtime of this project's AppImages: an ELF program with the AppDir appended to its own
// file as a squashfs image (the AppImage format, type 2: "AI" and 2 at offset 8 of the ELF
// header). Run as the image, it mounts the image read-only through FUSE on a temporary folder,
// runs the AppDir's AppRun with its own arguments, and unmounts once AppRun ends, exiting with
// AppRun's status. Where FUSE cannot be used it says so in one line and runs from a temporary
// extraction instead. Arguments it takes itself (first on the command line):
//
//   --appimage-extract          unpack the AppDir into ./squashfs-root, printing each path
//   --appimage-extract-and-run  run from a temporary extraction, removed afterwards; the other
//                               arguments go to AppRun
//   --appimage-offset           print where the squashfs image starts in the file
//
// AppRun gets the image's own path in APPIMAGE, as AppImage programs expect. Before running
// anything it checks that the system has the web engine the program takes from
// it (WebKitGTK 4.1), and says in one line what to install when it does not.
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "app_run.h"
#include "extraction.h"
#include "fuse_mount.h"
#include "host_libraries.h"
#include "own_image.h"

enum { reason_size = 512 };

static const char* temporary_folder(void) {
  const char* folder = getenv("TMPDIR");
  return folder != NULL && folder[0] == '/' ? folder : "/tmp";
}

// A new private folder "<temporary folder>/.<kind>-XXXXXX" in `path`; 0, or -1.
static int make_private_folder(char* path, size_t size, const char* kind) {
  if (snprintf(path, size, "%s/.%s-XXXXXX", temporary_folder(), kind) >= (int)size) return -1;
  return mkdtemp(path) != NULL ? 0 : -1;
}

static int run_extracted(const char* image, off_t offset, char** argv) {
  char folder[PATH_MAX];
  if (make_private_folder(folder, sizeof folder, "appimage-run") != 0) {
    fprintf(stderr, "%s: cannot make a temporary folder: %s\n", argv[0], strerror(errno));
    return 127;
  }
  int status = 127;
  if (extract_image(image, offset, folder, false) == 0) status = run_app(folder, argv);
  remove_tree(folder);
  return status;
}

static int run_mounted(const char* image, off_t offset, char** argv) {
  char folder[PATH_MAX];
  if (make_private_folder(folder, sizeof folder, "appimage-mount") != 0) {
    fprintf(stderr, "%s: cannot make a temporary folder: %s\n", argv[0], strerror(errno));
    return 127;
  }
  char reason[reason_size];
  image_mount* mount = mount_image(image, offset, folder, reason, sizeof reason);
  if (mount == NULL) {
    rmdir(folder);
    fprintf(stderr, "%s: FUSE is not available (%s); running from a temporary extraction instead\n",
            argv[0], reason);
    return run_extracted(image, offset, argv);
  }
  const int status = run_app(folder, argv);
  unmount_image(mount);
  rmdir(folder);
  return status;
}

int main(int argc, char** argv) {
  char image[PATH_MAX];
  if (own_image_path(image, sizeof image) != 0) {
    fprintf(stderr, "%s: cannot find its own file: %s\n", argv[0], strerror(errno));
    return 127;
  }
  const off_t offset = own_image_offset(image);
  if (offset <= 0) {
    fprintf(stderr, "%s: cannot read its own ELF header\n", image);
    return 127;
  }
  const char* option = argc > 1 ? argv[1] : "";
  if (strcmp(option, "--appimage-offset") == 0) {
    printf("%lld\n", (long long)offset);
    return 0;
  }
  if (strcmp(option, "--appimage-extract") == 0) {
    return extract_image(image, offset, "squashfs-root", true) == 0 ? 0 : 1;
  }
  if (!host_has_web_engine()) {
    fprintf(stderr, "%s: %s\n", argv[0], host_web_engine_missing);
    return 127;
  }
  // The program updates, watches and restarts the image's own file.
  if (setenv("APPIMAGE", image, 1) != 0) {
    fprintf(stderr, "%s: cannot name the image to the program: %s\n", argv[0], strerror(errno));
    return 127;
  }
  if (strcmp(option, "--appimage-extract-and-run") == 0) {
    // AppRun gets the arguments after the option.
    memmove(&argv[1], &argv[2], (size_t)(argc - 1) * sizeof argv[0]);
    return run_extracted(image, offset, argv);
  }
  return run_mounted(image, offset, argv);
}
