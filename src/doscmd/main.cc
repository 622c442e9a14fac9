// doscmd: the stand-in for the DOS command interpreter (placeholder).
#include <cstdio>

int main() {
  std::puts("Bad command or file name");
  return 1;
}
