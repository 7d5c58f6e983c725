// The program's Qt resources (the icon) live in a static library, whose
// resource object a program would leave out unless something names it.
#pragma once

// Makes the resources available; safe to call more than once.
void InitQuorvelResources();
