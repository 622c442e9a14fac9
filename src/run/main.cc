// quorv200: adds the files of every area that its FILES.BBS does not list yet.
#include "run/entry.h"

int main(int argc, char** argv) { return quorvell::RunOnHost(argc, argv); }
