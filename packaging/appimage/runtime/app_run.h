// Starts the AppDir's AppRun with the AppImage's own arguments and waits for it.
#pragma once

// Runs `<app_dir>/AppRun` with argv[1..] as its arguments (argv[0] stays the AppImage's
// name), forwarding SIGINT, SIGTERM, SIGHUP and SIGQUIT to it. Returns the status this process
// should exit with: AppRun's exit status, 128 plus its signal, or 127 when it could not start.
int run_app(const char* app_dir, char** argv);
