#include <windows.h>

#include "src/run.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int /*show*/) {
  quillmere::run();
  return 0;
}
