// Threads under a limited address space (ulimit -v).
//
// In Qt 6.4 the raster painter splits a fill of many spans over the global
// thread pool and waits for every part. A pool thread that cannot be
// started leaves its part unrun, and the painter, and with it the whole
// window, waits for ever. Under an address-space limit, then, the pool's
// threads are started once, at start-up, while threads can still be had;
// they never expire, and the pool may not start more: a part that finds
// them all busy waits in the pool's queue for one of them instead. Without
// a limit nothing changes.
#pragma once

// Under a limit the threads share two malloc arenas: each arena of its own
// reserves 64 MiB of address space, so that a dozen threads would use up a
// limit of a few hundred MiB and the next thread could not start. Call it
// before any thread is started.
void ShareArenasUnderAnAddressLimit();

// Under a limit, starts the painter's threads (after the application
// object). False when not even one could be started: the window could not
// be painted.
bool StartPaintThreadsUnderAnAddressLimit();
