/*
 * Turns the command line into options, runs one session on the standard streams and returns its
 * exit status; refused options print the usage to standard error.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "host/session.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = host::parseOptions(args, error);
  if (!options) {
    std::cerr << "nursery: " << error << "\n" << host::usage();
    return host::kExitBadOption;
  }
  options->terminal = isatty(STDIN_FILENO) != 0;
  return host::run(*options, std::cin, std::cout);
}
