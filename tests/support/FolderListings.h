// How many times the test binary asked the kernel for a folder's entries
// (getdents64 calls, every thread). Only binaries linked with the
// listing count (tests/CMakeLists.txt) have it.
#pragma once

namespace testutil {
long FolderListings();
}
