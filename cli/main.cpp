#include "cli/CommandLine.h"

int main(int argc, char** argv) { return RunCliProcess(argc, argv); }
