#pragma once

// The priority of the whole program against other work on the machine.
namespace ProcessPriority {

// A priority as the system states it (on Unix the nice value).
using Level = int;

// The priority the program runs at now.
Level current();

// Raises the process to the high priority class and returns the priority it had, for restore. Where
// the system refuses (an ordinary user may not raise a priority on every system), the program goes on
// at the priority it has.
Level raise();

// Puts back a priority raise returned, so that programs started later do not inherit the raised one.
void restore(Level previous);

// Marks the calling thread as batch work while it lives, then puts back what the thread had: the thread
// keeps its share of the processor, but a thread that wakes up (the user-interface thread answering the
// window) is not kept waiting behind it. Where the system has no such mark, nothing changes.
class BatchWork final
{
public:
    BatchWork();
    ~BatchWork();
    BatchWork(const BatchWork&) = delete;
    BatchWork& operator=(const BatchWork&) = delete;

private:
    int m_policy = -1;
    int m_priority = 0;
};

} // namespace ProcessPriority
