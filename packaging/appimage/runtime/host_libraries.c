#include "host_libraries.h"

#include <dlfcn.h>
#include <errno.h>
#include <sys/wait.h>
#include <unistd.h>

const char host_web_engine_missing[] =
    "needs WebKitGTK 4.1 (libwebkit2gtk-4.1.so.0), which this system lacks: install "
    "libwebkit2gtk-4.1-0 (Debian, Ubuntu), webkit2gtk4.1 (Fedora, RHEL) or "
    "libwebkit2gtk-4_1-0 (openSUSE)";

int host_has_web_engine(void) {
  const pid_t pid = fork();
  if (pid < 0) return 1;  // cannot tell: let the program's own start say what is wrong
  if (pid == 0) _exit(dlopen("libwebkit2gtk-4.1.so.0", RTLD_LAZY | RTLD_LOCAL) != NULL ? 0 : 1);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
