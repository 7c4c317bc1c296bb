// The file list over a folder from the command line, printing one line per
// row as find -printf and the check-sum tools do; the process that
// bench/filelist.sh times beside them.
// Usage: tool_filelist rows|results FOLDER
//   rows:    the rows as the list adds them (path, size, modification time)
//   results: also the attributes (link, access, change and modification
//            times) and the MD5 and SHA-256 sums from the background readers
#include <cstdio>
#include <cstring>
#include <string>

#include "files/FileListReaders.h"

int main(int argc, char** argv) {
  const bool results = argc == 3 && std::strcmp(argv[1], "results") == 0;
  if (argc != 3 || (!results && std::strcmp(argv[1], "rows") != 0)) {
    std::fprintf(stderr, "usage: %s rows|results FOLDER\n", argv[0]);
    return 2;
  }
  TFileListViewModel list;
  if (results) {
    list.ReadOut[flvReadAttributes] = true;
    list.ReadOut[flvReadCheckSums] = true;
    list.SetVisibleColumns({flvColName, flvColCheckSumMD5, flvColCheckSumSHA2_256});
  }
  list.AddFile(argv[2]);
  if (results) {
    TManualDispatchQueue queue;
    TFileListReaders readers(list, queue.Dispatcher());
    readers.StartReadingOut();
    queue.PumpUntil([&] { return !readers.AnyRunning(); }, 24 * 3600 * 1000);
    TFileListReaders::WaitForAllWorkers(60000);
  }
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  int rc = 0;
  for (const TFileListViewItem& row : list.Items) {
    std::printf("%s %lld %.10f", row.FilePath.c_str(), static_cast<long long>(row.Size), row.Date);
    if (results) {
      const bool hasAttr = row.AttributeInfoIndex >= 0 && size_t(row.AttributeInfoIndex) < list.AttributeInfos.size();
      const bool hasSums = row.CheckSumInfoIndex >= 0 && size_t(row.CheckSumInfoIndex) < list.CheckSumInfos.size();
      if (!hasAttr || !hasSums) rc = 1;
      if (hasAttr) {
        const TFileListViewAttributeInfo& a = list.AttributeInfos[size_t(row.AttributeInfoIndex)];
        std::printf(" %.10f %.10f %.10f %s", a.DateAccessed, a.DateAttrChanged, a.DateModified, a.Link.c_str());
      }
      if (hasSums) {
        const TFileListViewCheckSumInfo& c = list.CheckSumInfos[size_t(row.CheckSumInfoIndex)];
        if (c.Sums[0].empty() || c.Sums[5].empty()) rc = 1;
        std::printf(" %s %s", c.Sums[0].c_str(), c.Sums[5].c_str());
      }
    }
    std::putchar('\n');
  }
  if (rc) std::fprintf(stderr, "some rows lack their attributes or sums\n");
  return rc;
}
