/*
 * Passes the arguments to RunQuorvel, whose result becomes the exit code.
 */
#include "app/chart_app.h"

int main(int argc, char** argv) {
  return RunQuorvel(argc, argv);
}
