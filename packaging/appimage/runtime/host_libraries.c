/*
 * Looks for the web engine's file by name, without asking the loader. The folders of
 * LD_LIBRARY_PATH come first, then the loader's cache, then a fixed list of folders, and the first
 * hit ends the search. Candidates from all three end in the same check of the ELF header, so a
 * file with the right name but for another architecture does not count.
 */
#include "host_libraries.h"

#include <elf.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

const char host_web_engine_missing[] =
    "needs WebKitGTK 4.1 (libwebkit2gtk-4.1.so.0), which this system lacks: install "
    "libwebkit2gtk-4.1-0 (Debian, Ubuntu), webkit2gtk4.1 (Fedora, RHEL) or "
    "libwebkit2gtk-4_1-0 (openSUSE)";

static const char web_engine[] = "libwebkit2gtk-4.1.so.0";

// Whether `path` is an ELF file the loader could take for this program: 64-bit, x86-64.
static bool is_loadable(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  Elf64_Ehdr header;
  // The length is tested first, so a file shorter than the header is refused before its fields are
  // looked at.
  const bool loadable = read(fd, &header, sizeof header) == (ssize_t)sizeof header &&
                        memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
                        header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_machine == EM_X86_64;
  close(fd);
  return loadable;
}

static bool in_folder(const char* folder, size_t length) {
  char path[PATH_MAX];
  if (length == 0) return false;
  // The precision bounds the folder's name, which inside LD_LIBRARY_PATH ends at a separator and
  // not at a zero byte.
  if (snprintf(path, sizeof path, "%.*s/%s", (int)length, folder, web_engine) >= (int)sizeof path) {
    return false;
  }
  return is_loadable(path);
}

static bool in_library_path(void) {
  const char* list = getenv("LD_LIBRARY_PATH");
  for (const char* at = list; at != NULL && *at != '\0';) {
    // For "/a:/b" the first length is 2; `at` then stands on the colon and steps over it to "/b".
    // An empty entry has length 0 and is passed over.
    const size_t length = strcspn(at, ":;");
    if (in_folder(at, length)) return true;
    at += length;
    if (*at != '\0') ++at;
  }
  return false;
}

// The cache's string table holds the full path of every library it knows; whatever the cache's
// format version, a path ending in "/libwebkit2gtk-4.1.so.0" among them is where the loader
// looks.
static bool in_loader_cache(void) {
  const int fd = open("/etc/ld.so.cache", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status;
  bool found = false;
  if (fstat(fd, &status) == 0 && status.st_size > 0) {
    const size_t size = (size_t)status.st_size;
    const char* bytes = mmap(NULL, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (bytes != MAP_FAILED) {
      // sizeof counts the terminating zero: 23 bytes for a name of 22.
      const size_t name_length = sizeof web_engine - 1;
      for (size_t at = 0; !found && at + name_length < size; ++at) {
        // The name, preceded by a slash and followed by the string's end.
        if (bytes[at] != '/' || at + 1 + name_length >= size ||
            memcmp(bytes + at + 1, web_engine, name_length) != 0 ||
            bytes[at + 1 + name_length] != '\0') {
          continue;
        }
        // Walks back to just after the previous zero byte, where the full path starts. Its end was
        // checked above, so it can be used in place as a C string.
        size_t start = at;
        while (start > 0 && bytes[start - 1] != '\0') --start;
        // A path whose file is gone or unsuitable leaves `found` false, and the scan goes on to
        // the next match.
        found = bytes[start] == '/' && is_loadable(bytes + start);
      }
      munmap((void*)bytes, size);
    }
  }
  close(fd);
  return found;
}

bool host_has_web_engine(void) {
  static const char* const loader_folders[] = {
      "/lib64", "/usr/lib64", "/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu",
      "/lib",   "/usr/lib"};
  if (in_library_path() || in_loader_cache()) return true;
  for (size_t i = 0; i < sizeof loader_folders / sizeof loader_folders[0]; ++i) {
    if (in_folder(loader_folders[i], strlen(loader_folders[i]))) return true;
  }
  return false;
}
