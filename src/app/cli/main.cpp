/*
 * Hands the arguments to RunCli and returns its exit status.
 */
#include "app/cli/Cli.h"

int main(int argc, char** argv) { return furrow::RunCli(argc, argv); }
