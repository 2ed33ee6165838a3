/*
 * Finds the running program's own file and works out from its ELF headers where the ELF content
 * stops. Both header tables give a first end, and the sections and segments can only push it
 * further out. A failed read sets the end to -1, which stops both loops and is the result.
 */
#include "own_image.h"

#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

/* `size` must be at least 1. readlink adds no terminator and cuts a long path silently, so a
   result that fills the buffer is refused: with `size` 16, 14 bytes pass and 15 fail. */
int own_image_path(char* path, size_t size) {
  const ssize_t length = readlink("/proc/self/exe", path, size - 1);
  if (length < 0) return -1;
  if ((size_t)length >= size - 1) {
    errno = ENAMETOOLONG;
    return -1;
  }
  path[length] = '\0';
  return 0;
}

/* A short read counts as a failure, so a table cut off by the end of the file cannot leave a
   struct half filled. */
static int read_at(int fd, void* buffer, size_t size, off_t at) {
  return pread(fd, buffer, size, at) == (ssize_t)size ? 0 : -1;
}

static off_t furthest(off_t a, off_t b) {
  return a > b ? a : b;
}

off_t own_image_offset(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  Elf64_Ehdr header;
  off_t end = -1;
  /* The entry sizes must equal the structs' sizes, because the loops below step through the tables
     by sizeof. */
  if (read_at(fd, &header, sizeof header, 0) == 0 && memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
      header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_shentsize == sizeof(Elf64_Shdr) &&
      header.e_phentsize == sizeof(Elf64_Phdr)) {
    end = furthest((off_t)(header.e_shoff + (Elf64_Off)header.e_shnum * header.e_shentsize),
                   (off_t)(header.e_phoff + (Elf64_Off)header.e_phnum * header.e_phentsize));
    for (Elf64_Half i = 0; end >= 0 && i < header.e_shnum; ++i) {
      Elf64_Shdr section;
      if (read_at(fd, &section, sizeof section,
                  (off_t)(header.e_shoff + (Elf64_Off)i * sizeof section)) != 0) {
        end = -1;
      } else if (section.sh_type != SHT_NOBITS) {
        /* A SHT_NOBITS section such as .bss has a size but no bytes in the file; counting it could
           put the end too far out. */
        end = furthest(end, (off_t)(section.sh_offset + section.sh_size));
      }
    }
    for (Elf64_Half i = 0; end >= 0 && i < header.e_phnum; ++i) {
      Elf64_Phdr segment;
      if (read_at(fd, &segment, sizeof segment,
                  (off_t)(header.e_phoff + (Elf64_Off)i * sizeof segment)) != 0) {
        end = -1;
      } else {
        end = furthest(end, (off_t)(segment.p_offset + segment.p_filesz));
      }
    }
  }
  close(fd);
  return end;
}
