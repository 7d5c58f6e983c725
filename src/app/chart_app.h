// Start-up and shutdown of the program.
#pragma once

#include <functional>

// Runs the program: trace console, settings, main window, message loop,
// shutdown. Returns the exit code (always 0). onStart, when given, runs once
// the application object exists and before the start-up proper; end-to-end
// tests use it to schedule what a user would do.
int RunQuorvel(int argc, char** argv, const std::function<void()>& onStart = {});
