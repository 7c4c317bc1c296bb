/*
 * Adds up the rows of a file list and lays the sums out as text. The constructor settles the mode,
 * Collect sorts the model's rows into groups and totals, and BuildText turns those into lines.
 * Collect has to run before BuildText, which takes its figures from what Collect left behind. The
 * model is held by reference, so it must outlive the creator, and rows changed after Collect count
 * only once it runs again.
 */
#include "files/FileListViewListInfo.h"

#include <algorithm>
#include <set>

#include "core/QelBasicDates.h"

namespace {

// Continuation bytes (10xxxxxx) are skipped, so "Größe" is 5 wide although it takes 7 bytes;
// padding by bytes would push the columns out of line.
int32_t Utf8Len(const std::string& s) {
  int32_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
std::string PadRight(const std::string& s, int32_t w) { return s + std::string(std::max(0, w - Utf8Len(s)), ' '); }
std::string PadLeft(const std::string& s, int32_t w) { return std::string(std::max(0, w - Utf8Len(s)), ' ') + s; }

}  // namespace

TFileListViewListInfoCreator::TFileListViewListInfoCreator(const TFileListViewModel& list, int32_t mode)
    : FList(list), FMode(mode) {
  // A mode outside 1 to 3 is replaced by one that suits the rows present now. Types are compared
  // before extensions: a text and an image give 2, a JPG and a PNG give 3, two JPG files give 1.
  if (FMode < 1 || FMode > 3) {
    const auto& items = FList.Items;
    FMode = 1;
    if (items.size() != 1 && !items.empty()) {
      const bool oneType = std::all_of(items.begin(), items.end(),
                                       [&](const auto& it) { return it.FileType == items[0].FileType; });
      const bool oneExt = std::all_of(items.begin(), items.end(), [&](const auto& it) { return it.Ext == items[0].Ext; });
      FMode = !oneType ? 2 : !oneExt ? 3 : 1;
    }
  }
}

void TFileListViewListInfoCreator::Collect() {
  FGroups.clear();
  FTotals = {};
  auto typeName = [&](int32_t t) {
    const auto& names = FList.FileTypeNamesPlural.empty() ? FList.FileTypeNames : FList.FileTypeNamesPlural;
    return t >= 0 && t < static_cast<int32_t>(names.size()) ? names[t] : std::string();
  };
  // Groups made in advance fix the order of the table. With Sort off they are made further down
  // instead, in the order in which the rows first reach them.
  if (Sort) {
    if (FMode == 3) {
      std::set<std::string> exts;
      for (const auto& it : FList.Items) exts.insert(it.Ext);
      for (const auto& e : exts) FGroups.push_back({0, e, {}});
      std::stable_sort(FGroups.begin(), FGroups.end(), [](const TGroup& a, const TGroup& b) {
        return UTF8UpperCase(a.Name) < UTF8UpperCase(b.Name);
      });
    } else {
      std::set<int32_t> types;
      for (const auto& it : FList.Items) types.insert(it.FileType);
      for (int32_t t : types) FGroups.push_back({t, typeName(t), {}});
      // By plural name without regard to case, "other" last.
      std::stable_sort(FGroups.begin(), FGroups.end(), [](const TGroup& a, const TGroup& b) {
        if ((a.Category == 13) != (b.Category == 13)) return b.Category == 13;
        return UTF8UpperCase(a.Name) < UTF8UpperCase(b.Name);
      });
    }
  }
  for (const auto& it : FList.Items) {
    // The group's key is its name in mode 3 and its category otherwise, so two categories that
    // share a name, or have none, still stay apart.
    auto g = std::find_if(FGroups.begin(), FGroups.end(), [&](const TGroup& x) {
      return FMode == 3 ? x.Name == it.Ext : x.Category == it.FileType;
    });
    if (g == FGroups.end()) {
      FGroups.push_back({FMode == 3 ? 0 : it.FileType, FMode == 3 ? it.Ext : typeName(it.FileType), {}});
      g = FGroups.end() - 1;
    }
    auto& d = g->Data;
    ++d.Files;
    d.Size += it.Size;
    // A negative slot means there is no such information for the row. The upper bound is checked
    // too, so a stale index adds nothing.
    if (it.AudioInfoIndex >= 0 && it.AudioInfoIndex < static_cast<int32_t>(FList.AudioInfos.size()))
      d.Duration += FList.AudioInfos[it.AudioInfoIndex].Duration;
    if (it.VideoInfoIndex >= 0 && it.VideoInfoIndex < static_cast<int32_t>(FList.VideoInfos.size()))
      d.Duration += FList.VideoInfos[it.VideoInfoIndex].Duration;
    if (it.TextInfoIndex >= 0 && it.TextInfoIndex < static_cast<int32_t>(FList.TextInfos.size())) {
      const auto& t = FList.TextInfos[it.TextInfoIndex];
      d.Lines += t.Lines;
      d.Chars += t.Chars;
      d.Words += t.Words;
    }
  }
  // Groups made in advance that no row reached stay out.
  FGroups.erase(std::remove_if(FGroups.begin(), FGroups.end(), [](const TGroup& g) { return g.Data.Files == 0; }),
                FGroups.end());
  for (const auto& g : FGroups) {
    FTotals.Files += g.Data.Files;
    FTotals.Size += g.Data.Size;
    FTotals.Duration += g.Data.Duration;
    FTotals.Lines += g.Data.Lines;
    FTotals.Chars += g.Data.Chars;
    FTotals.Words += g.Data.Words;
  }
}

std::string TFileListViewListInfoCreator::BuildText() const {
  auto caption = [&](TFileListViewColumnType t) {
    // Taken from the model's columns, so the text carries the captions the list itself has now; a
    // type that is not registered gives an empty caption.
    for (const auto& c : FList.ColumnInfos())
      if (c.ColumnType == t && c.ColumnID == 0) return c.Caption;
    return std::string();
  };
  auto size = [&](int64_t s) {
    return FormatFileSizeAs(s, FList.FileSizeType, FList.FileSizeDecimalPlaces, FList.FileSizeIncludeUnit, true);
  };
  auto dur = [](double d) { return FormatTimeNamed("H:Mm:ss", d); };
  // Decided once from the totals, because the header, the group rows and the total row must all
  // have the same cells in the same order.
  const bool withDur = FTotals.Duration > 0, withText = FTotals.Chars > 0;
  if (FMode == 1) {
    std::vector<std::pair<std::string, std::string>> lines = {
        {FList.FilesText, std::to_string(FTotals.Files)}, {caption(flvColSize), size(FTotals.Size)}};
    if (withDur) lines.push_back({caption(flvColAudioDuration), dur(FTotals.Duration)});
    if (withText) {
      lines.push_back({caption(flvColTextLineCount), std::to_string(FTotals.Lines)});
      lines.push_back({caption(flvColTextCharCount), std::to_string(FTotals.Chars)});
      lines.push_back({caption(flvColTextWordCount), std::to_string(FTotals.Words)});
    }
    int32_t w = 0;
    for (const auto& l : lines) w = std::max(w, Utf8Len(l.first));
    std::string out;
    for (const auto& l : lines) out += PadRight(l.first, w) + "  " + l.second + "\n";
    return out;
  }
  // Table: header, groups, total.
  std::vector<std::vector<std::string>> rows;
  auto row = [&](const std::string& name, const TFileListViewListInfoDataRec& d) {
    std::vector<std::string> r = {name, std::to_string(d.Files), size(d.Size)};
    if (withDur) r.push_back(dur(d.Duration));
    if (withText) {
      r.push_back(std::to_string(d.Lines));
      r.push_back(std::to_string(d.Chars));
      r.push_back(std::to_string(d.Words));
    }
    return r;
  };
  std::vector<std::string> header = {caption(FMode == 2 ? flvColType : flvColExt), FList.NumberText,
                                     caption(flvColSize)};
  if (withDur) header.push_back(caption(flvColAudioDuration));
  if (withText)
    for (auto t : {flvColTextLineCount, flvColTextCharCount, flvColTextWordCount}) header.push_back(caption(t));
  rows.push_back(header);
  for (const auto& g : FGroups) rows.push_back(row(g.Name, g.Data));
  rows.push_back(row(FList.TotalText, FTotals));
  // The counts of a group are no larger than the total's, so header and total already give those
  // columns their width. Sizes are different: with units, a smaller size can be the longer text,
  // so that column is fitted to the groups as well.
  std::vector<int32_t> widths(header.size(), 0);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < header.size(); ++c) {
      // Only the group and size columns are fitted to the group rows.
      const bool groupRow = r > 0 && r + 1 < rows.size();
      if (groupRow && c != 0 && c != 2) continue;
      widths[c] = std::max(widths[c], Utf8Len(rows[r][c]));
    }
  auto line = [&](const std::vector<std::string>& r) {
    std::string s = PadRight(r[0], widths[0]);
    for (size_t c = 1; c < r.size(); ++c) s += "  " + PadLeft(r[c], widths[c]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  const std::string head = line(rows[0]);
  // The rule is as long as the header line after its trailing blanks are gone.
  const std::string rule(static_cast<size_t>(Utf8Len(head)), '=');
  std::string out = head + "\n" + rule + "\n";
  for (size_t r = 1; r + 1 < rows.size(); ++r) out += line(rows[r]) + "\n";
  // Unlike the lines of mode 1, the table ends without a line break.
  out += rule + "\n" + line(rows.back());
  return out;
}
