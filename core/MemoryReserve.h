#pragma once
// A reserve of memory the program holds while it runs, given back by the
// allocator's new-handler when an allocation of the owning thread (the GUI
// thread) is refused. The refused allocation is then tried again and
// succeeds, wherever it was made: in the program's code or inside the
// toolkit's, through whose C frames no exception may pass. From then on the
// reserve is spent: the program tells the user at its next safe point,
// refuses to grow its data (MemoryReserveSpent) and takes the reserve back
// once the system has the memory again (RestoreMemoryReserve). A refusal
// while the reserve is spent, and any refusal of another thread, throws
// std::bad_alloc as without a handler.

#include <cstddef>
#include <cstdint>

// Takes the reserve and installs the new-handler for the calling thread.
// False when the reserve could not be taken (the handler is installed all
// the same and the reserve counts as spent). A second call changes nothing.
bool InstallMemoryReserve(std::size_t ABytes);
// Gives the reserve back and restores the handler found at installation.
void RemoveMemoryReserve();
// Whether the reserve is installed.
bool MemoryReserveInstalled();

// True from the moment the reserve was given back until it is held again;
// operations that add to the program's data refuse while it holds.
bool MemoryReserveSpent();
// Tries to take the reserve again; true when it is held (or none is
// installed).
bool RestoreMemoryReserve();
// How many times the reserve was given back since installation: each one a
// shortage of its own, to be told once.
uint64_t MemoryShortages();
