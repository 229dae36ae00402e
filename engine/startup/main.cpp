// The engine's entry point. The command line is ignored: the program comes
// from the engine's own executable, and the exit code is always 0.
#include "startup/program_image.h"

int main() { return run_engine(); }
