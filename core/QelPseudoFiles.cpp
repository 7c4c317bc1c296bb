#include "core/QelPseudoFiles.h"

#include <linux/magic.h>
#include <sys/statfs.h>

bool IsPseudoFileSystemFile(int fd) {
  // Not in the kernel's header.
  constexpr unsigned long kConfigFsMagic = 0x62656570, kFuseCtlMagic = 0x65735543;
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case BINFMTFS_MAGIC:
    case kConfigFsMagic:
    case kFuseCtlMagic:
      return true;
    default:
      return false;
  }
}
