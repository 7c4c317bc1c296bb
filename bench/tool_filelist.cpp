// The file list over a folder from the command line, printing one line per
// row as find -printf and the check-sum tools do; the process that
// bench/filelist.sh times beside them.
// Usage: tool_filelist rows|attributes|results FOLDER
//   rows:       the rows as the list adds them (path, size, modification time)
//   attributes: also the attributes read in the background (access, change
//               and modification times, link)
//   results:    also the MD5 and SHA-256 sums from the background readers
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/FileListReaders.h"

namespace {

std::string gOut;

void Put(const std::string& s) { gOut += s; }
void Put(char c) { gOut += c; }
void PutNumber(long long v) {
  char b[24];
  gOut.append(b, std::to_chars(b, b + sizeof b, v).ptr);
}
// As printf("%.10f"): both round the exact value of the double.
void PutFixed(double v) {
  char b[64];
  gOut.append(b, std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 10).ptr);
}
void Flush() {
  std::fwrite(gOut.data(), 1, gOut.size(), stdout);
  gOut.clear();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  const bool sums = mode == "results";
  const bool attributes = sums || mode == "attributes";
  if (!attributes && mode != "rows") {
    std::fprintf(stderr, "usage: %s rows|attributes|results FOLDER\n", argv[0]);
    return 2;
  }
  TFileListViewModel list;
  if (attributes) list.ReadOut[flvReadAttributes] = true;
  if (sums) {
    list.ReadOut[flvReadCheckSums] = true;
    list.SetVisibleColumns({flvColName, flvColCheckSumMD5, flvColCheckSumSHA2_256});
  }
  list.AddFile(argv[2]);
  if (attributes) {
    TManualDispatchQueue queue;
    TFileListReaders readers(list, queue.Dispatcher());
    readers.StartReadingOut();
    queue.PumpUntil([&] { return !readers.AnyRunning(); }, 24 * 3600 * 1000);
    TFileListReaders::WaitForAllWorkers(60000);
  }
  int rc = 0;
  for (const TFileListViewItem& row : list.Items) {
    Put(row.FilePath);
    Put(' ');
    PutNumber(static_cast<long long>(row.Size));
    Put(' ');
    PutFixed(row.Date);
    if (attributes) {
      const bool hasAttr = row.AttributeInfoIndex >= 0 && size_t(row.AttributeInfoIndex) < list.AttributeInfos.size();
      if (!hasAttr || !list.AttributeInfos[size_t(row.AttributeInfoIndex)].Loaded) rc = 1;
      if (hasAttr) {
        const TFileListViewAttributeInfo& a = list.AttributeInfos[size_t(row.AttributeInfoIndex)];
        for (double d : {a.DateAccessed, a.DateAttrChanged, a.DateModified}) {
          Put(' ');
          PutFixed(d);
        }
        Put(' ');
        Put(a.Link);
      }
    }
    if (sums) {
      const bool hasSums = row.CheckSumInfoIndex >= 0 && size_t(row.CheckSumInfoIndex) < list.CheckSumInfos.size();
      if (!hasSums) rc = 1;
      if (hasSums) {
        const TFileListViewCheckSumInfo& c = list.CheckSumInfos[size_t(row.CheckSumInfoIndex)];
        if (c.Sums[0].empty() || c.Sums[5].empty()) rc = 1;
        Put(' ');
        Put(std::string(c.Sums[0]));
        Put(' ');
        Put(std::string(c.Sums[5]));
      }
    }
    Put('\n');
    if (gOut.size() >= (1 << 16)) Flush();
  }
  Flush();
  if (rc) std::fprintf(stderr, "some rows lack their attributes or sums\n");
  return rc;
}
