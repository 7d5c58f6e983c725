// How many worker threads read files ahead of a long loop on the
// user-interface thread (the company load, the market update).
#pragma once

// One less than the processors the process may run on, at most 8; with
// fewer than 3 processors none, and every file is read in place.
unsigned ReadAheadWorkers();
// Sets that number, for tests and benchmarks; a negative one restores the
// default.
void SetReadAheadWorkers(int workers);
