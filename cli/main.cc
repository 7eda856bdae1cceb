// quillmarch-names: fantasy character names on the command line.
#include <csignal>
#include <cstdio>

#include "cli/run.h"

int main(int argc, char** argv) {
  // A closed output pipe shows up as EPIPE, which the run ends on quietly.
  std::signal(SIGPIPE, SIG_IGN);
  return quillmarch::cli::RunCommandLine(argc, argv, stdin, stdout, stderr);
}
