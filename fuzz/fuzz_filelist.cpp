// The file list's outside inputs: a list file (one path per line) and the
// "columns" and "columnwidths" settings values. Folders named in a list
// file are refused here so that a line "/" does not search the disk.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "files/FileListViewModel.h"
#include "fuzz/FuzzScratch.h"

namespace {
const std::string& WorkDir() {
  static const FuzzScratchDir scratch("filelist");
  static const std::string dir = [] {
    const std::string& s = scratch.Path();
    std::ofstream(s + "/a.txt") << "a";
    std::ofstream(s + "/b.filelist") << s << "/a.txt\n" << s << "/in.filelist\n";
    return s;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  TFileListViewModel list;
  list.AddFilesFromFolders = false;
  list.AddFolders = false;
  for (auto t : {flvColName, flvColSize, flvColAudioTitle})
    list.AddColumnInfo(t, 0, "c", 50, 0, taLeftJustify, flvEditNone, flvFormatDefault, {}, true, true);
  list.AddColumnInfo(flvColCustomStr, 2, "s", 50, 0, taLeftJustify, flvEditNone, flvFormatDefault, {}, true, true);
  switch (data[0] % 3) {
    case 0: {
      const std::string file = WorkDir() + "/in.filelist";
      std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
      list.AddFile(file);
      list.SortList(flvColName, soAscending);
      for (int32_t i = 0; i < static_cast<int32_t>(list.Items.size()); ++i)
        for (int32_t c = 0; c < static_cast<int32_t>(list.ColumnInfos().size()); ++c) list.CellText(i, c);
      break;
    }
    case 1:
      list.LoadColumnsSettingValue(text);
      list.ColumnsSettingValue();
      break;
    default:
      list.LoadColumnWidthsSettingValue(text);
      list.ColumnWidthsSettingValue();
      list.AutoSizeWidths(500);
  }
  return 0;
}
