// How many worker threads read files ahead of a long loop on the
// user-interface thread (the company load, the market update).
#pragma once

#include <chrono>

// One less than the processors the process may run on, at most 8; with
// fewer than 3 processors none, and every file is read in place.
unsigned ReadAheadWorkers();
// Sets that number, for tests and benchmarks; a negative one restores the
// default.
void SetReadAheadWorkers(int workers);

// The longest the loop's thread waits for a worker's file before it reads
// the file itself (100 ms unless set): a normal day takes a worker well
// under a millisecond, and the wait holds off Stop and Cancel.
std::chrono::microseconds ReadAheadWait();
// Sets it, for tests; a negative wait restores the default.
void SetReadAheadWait(std::chrono::microseconds wait);
