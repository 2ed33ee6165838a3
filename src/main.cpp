#include "src/run.h"

int main() {
  quillmere::run();
  return 0;
}
