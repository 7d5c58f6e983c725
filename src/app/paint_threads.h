// The threads Qt's raster painter hands parts of a large fill to.
//
// In Qt 6.4 the painter splits a fill of many spans over the global thread
// pool and waits for every part. A pool thread that cannot be started (the
// address space limited with ulimit -v, say) leaves its part unrun, and the
// painter, and with it the whole window, waits for ever. So the pool's
// threads are started once, at start-up, while threads can still be had;
// they never expire, and the pool may not start more: a part that finds
// them all busy waits in the pool's queue for one of them instead.
#pragma once

// Where the address space is limited (ulimit -v), the threads share two
// malloc arenas: each arena of its own reserves 64 MiB of address space, so
// that a dozen threads would use up a limit of a few hundred MiB and the
// next thread could not start. Without a limit nothing changes. Call it
// before any thread is started.
void ShareArenasUnderAnAddressLimit();

// Starts the painter's threads. False when not even one could be started:
// the window could not be painted.
bool StartPaintThreads();
