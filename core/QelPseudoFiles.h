#pragma once
// Files of the kernel's pseudo file systems (procfs, sysfs, debugfs, ...):
// regular files whose stated size is 0 or not what they hold, some of which
// read on without end (/proc/<pid>/pagemap). Readers that read a file to
// its end leave them out.

// True when the open file lies on one of those file systems.
bool IsPseudoFileSystemFile(int fd);
