// Start-up and shutdown of the program.
#pragma once

int RunQuorvel(int argc, char** argv);
