/*
 * Hands the process arguments to RunCliProcess, whose result becomes the exit status.
 */
#include "cli/CommandLine.h"

using namespace vantrel::cli;

int main(int argc, char** argv) { return RunCliProcess(argc, argv); }
