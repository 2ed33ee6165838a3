/*
 * Forks a child that becomes AppRun, while the parent stays behind to pass signals on and collect
 * its status. The child's pid sits in a static that the signal handler reads: it is set before the
 * handlers are installed and cleared once the child has been reaped, so a late signal is not sent
 * to a reused pid.
 */
#include "app_run.h"

#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

static volatile sig_atomic_t app_pid = 0;

static void forward_signal(int signal_number) {
  if (app_pid > 0) kill((pid_t)app_pid, signal_number);
}

int run_app(const char* app_dir, char** argv) {
  char app_run[PATH_MAX];
  if (snprintf(app_run, sizeof app_run, "%s/AppRun", app_dir) >= (int)sizeof app_run) {
    fprintf(stderr, "%s: the AppDir's path is too long\n", argv[0]);
    return 127;
  }
  const pid_t runtime = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    fprintf(stderr, "%s: cannot start AppRun: %s\n", argv[0], strerror(errno));
    return 127;
  }
  if (pid == 0) {
    // The program's files are served by this process: should it end first, the program ends
    // too, rather than fault on a page of the unserved mount.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The death signal covers only a parent that ends after the prctl call; a changed parent pid
    // reveals one that ended before it.
    if (getppid() != runtime) _exit(127);
    execv(app_run, argv);
    fprintf(stderr, "%s: cannot run %s: %s\n", argv[0], app_run, strerror(errno));
    _exit(127);
  }
  app_pid = pid;
  struct sigaction forward;
  memset(&forward, 0, sizeof forward);
  forward.sa_handler = forward_signal;
  sigemptyset(&forward.sa_mask);
  forward.sa_flags = SA_RESTART;
  const int forwarded[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  for (size_t i = 0; i < sizeof forwarded / sizeof forwarded[0]; ++i) {
    sigaction(forwarded[i], &forward, NULL);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  app_pid = 0;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A program ended by SIGTERM (15) gives 128 + 15 = 143, as shells report it.
  return 128 + WTERMSIG(status);
}
