#pragma once

// The priority of the whole program against other work on the machine.
namespace ProcessPriority {

// Raises the process to the high priority class. Where the system refuses (an ordinary user may not
// raise a priority on every system), the program goes on at the priority it has. Nothing lowers it again.
void raise();

} // namespace ProcessPriority
