#pragma once
// A reserve of memory the program holds while it runs, given back by the
// allocator's new-handler when an allocation of the owning thread (the GUI
// thread) is refused. The refused allocation is then tried again and
// succeeds, wherever it was made: in the program's code or inside the
// toolkit's, through whose C frames no exception may pass. It is given back
// a sixteenth at a time, one for each refusal, so a request the first part
// does not cover takes the next. From then on the
// reserve is spent: the program's data do not grow into it, and it is taken
// back as soon as the system has the memory again (RestoreMemoryReserve, which
// every check before the data grow calls).
//
// The reserve is the last resort: a refusal its caller expects and handles
// (a speculative step, a try-and-halve, a nothrow allocation) never spends
// it (TExpectedRefusal; the nothrow forms of operator new of a program that
// holds a reserve run in one). A refusal while the reserve is spent, and any
// refusal of another thread, throws std::bad_alloc as without a handler.
// Where that exception cannot be caught (it would end the process), the last
// resort set by SetMemoryLastResort runs first, with the room kept back for
// it.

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

// True from the moment the reserve was given back until it is held again.
bool MemoryReserveSpent();
// Tries to take the reserve again; true when it is held (or none is
// installed). Operations that add to the program's data ask it first and
// refuse while it is false.
bool RestoreMemoryReserve();
// How many times the reserve, held whole, began to be given back since
// installation.
uint64_t MemoryShortages();

// While one lives on a thread, a refusal there is the caller's to handle:
// std::bad_alloc at once, the reserve left alone. Nests.
class TExpectedRefusal {
 public:
  TExpectedRefusal();
  ~TExpectedRefusal();
  TExpectedRefusal(const TExpectedRefusal&) = delete;
  TExpectedRefusal& operator=(const TExpectedRefusal&) = delete;
};
// Whether a refusal on the calling thread is expected now.
bool RefusalExpected();

// What runs once when std::bad_alloc is about to end the process (no code
// caught it): the program's saves that need no window. Room kept back from
// the start is given to it first. Null: nothing runs.
void SetMemoryLastResort(void (*AAction)());
// Runs it now, once, for a shortage that ended the program's main loop.
void RunMemoryLastResort();
