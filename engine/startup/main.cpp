// The engine's entry point. The command line is ignored: the program comes
// from the engine's own executable, and the exit code is always 0.
#include "platform/platform.h"
#include "startup/program_image.h"

ENGINE_ENTERED_FROM_OUTSIDE int main() { return run_engine(); }
