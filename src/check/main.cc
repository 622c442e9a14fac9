// quorvell-check: what the next /B run would add to every area of the board
// in the current folder, and what is wrong there; it writes nothing.
#include "check/entry.h"

int main(int argc, char** argv) { return quorvell::RunCheckOnHost(argc, argv); }
