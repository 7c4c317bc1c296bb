#pragma once
// Every value kind of the settings corpus saved beside neighbours in every
// stored form the program writes, and read back: the settings document, the
// settings object (a program value beside a changed width), the colour list,
// an action list in its own file and in the settings, the file list's
// column arrangement, a file kept aside and a program's own file. Each
// answer says whether the neighbours' new values were read back and what
// became of the value: read back byte for byte, named by the save, changed
// or lost without a word.
//
// Shared by the sweep's test and by scripts/record-sweep.sh, which builds it
// on an earlier commit; STORED_SWEEP_BEFORE_NAMING marks that commit's
// interface (a save that named nothing).
#include <stdlib.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/AdvancedColorListBoxModel.h"
#include "app/StoredColorList.h"
#include "core/KeptFiles.h"
#include "files/FileListViewModel.h"
#include "framework/QelConfig.h"
#include "framework/QelDocINI.h"
#include "framework/QelSettingsCoreExtras.h"
#include "framework/QelSettingsObject.h"
#include "framework/SettingsCorpus.h"
#include "settingspages/QelActionListObjetcs.h"
#include "settingspages/SettingsContainerModel.h"

namespace storedsweep {

struct TAnswer {
  std::string Format;
  std::size_t Kind = 0;
  std::string Digest;  // of the value
  std::string Answer;  // "neighbours=kept|lost value=read|named|changed|lost"
};

// The corpus' value kinds, and one larger than a settings file may be.
inline std::vector<std::string> Kinds() {
  std::vector<std::string> v = settingscorpus::Values();
  v.push_back(std::string(5u * 1024u * 1024u, 'x'));
  return v;
}

inline std::string FileBytes(const std::string& APath) {
  std::ifstream f(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void PutFile(const std::string& APath, const std::string& ABytes) {
  std::ofstream(APath, std::ios::binary | std::ios::trunc) << ABytes;
}

// What became of a value: AGot (when something was read for it) against
// the value, whether the save named it, and the value the file held
// before (a value left at that was not written).
inline std::string ValueAnswer(const std::string* AGot, const std::string& AValue, bool ANamed,
                               const std::string& AOld) {
  if (AGot && *AGot == AValue) return "read";
  if (ANamed) return "named";
  if (AGot && *AGot != AOld) return "changed";
  return "lost";
}

inline std::string Answer(bool ANeighbours, const std::string& AValue) {
  return std::string("neighbours=") + (ANeighbours ? "kept" : "lost") + " value=" + AValue;
}

// A document's save; ANamed: whether it named [ASection] AKey.
inline bool SaveDoc(const TDocINI& ADoc, const std::string& AFile, const std::string& ASection,
                    const std::string& AKey, bool& ANamed) {
  ANamed = false;
#ifdef STORED_SWEEP_BEFORE_NAMING
  (void)ASection;
  (void)AKey;
  return ADoc.SaveToFile(AFile);
#else
  TDocINIUnstoredList unstored;
  const bool ok = ADoc.SaveToFile(AFile, &unstored);
  for (const auto& u : unstored) ANamed = ANamed || (u.Section == ASection && u.Key == AKey);
  return ok;
#endif
}

class TSweep {
 public:
  // ADir: an empty folder of the caller's, for every file of the sweep.
  explicit TSweep(const std::string& ADir) : FDir(ADir) {}

  std::vector<TAnswer> Run() {
    const auto kinds = Kinds();
    std::vector<TAnswer> out;
    auto add = [&](const char* AFormat, std::size_t AKind, const std::string& AAnswer) {
      out.push_back({AFormat, AKind, settingscorpus::Hex(settingscorpus::Fnv(kinds[AKind])), AAnswer});
    };
    for (std::size_t i = 0; i < kinds.size(); ++i) add("document", i, Document(kinds[i]));
    {
      // The settings object's folders go to the sweep's folder.
      const char* before = ::getenv("XDG_CONFIG_HOME");
      const std::string kept = before ? before : "";
      ::setenv("XDG_CONFIG_HOME", (FDir + "/config").c_str(), 1);
      for (std::size_t i = 0; i < kinds.size(); ++i) add("settings", i, Settings(kinds[i]));
      if (before)
        ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
      else
        ::unsetenv("XDG_CONFIG_HOME");
    }
    for (std::size_t i = 0; i < kinds.size(); ++i) add("colours", i, Colours(kinds[i]));
    for (std::size_t i = 0; i < kinds.size(); ++i) add("actionlist-file", i, ActionListFile(kinds[i]));
    for (std::size_t i = 0; i < kinds.size(); ++i) add("actionlist-settings", i, ActionListSettings(kinds[i]));
    for (std::size_t i = 0; i < kinds.size(); ++i) add("columns", i, Columns(kinds[i]));
    for (std::size_t i = 0; i < kinds.size(); ++i) add("kept", i, Kept(kinds[i]));
    for (std::size_t i = 0; i < kinds.size(); ++i) add("ownfile", i, OwnFile(kinds[i]));
    return out;
  }

 private:
  std::string FDir;
  std::string FOldDocument, FOldSettings, FOldActionSettings, FOldColumns;

  std::string Path(const std::string& AName) const { return FDir + "/" + AName; }

  // The settings document: the value between keys of its own section and
  // of others, every neighbour changed since the file the save replaces.
  std::string Document(const std::string& AValue) {
    const std::string file = Path("document.ini");
    auto make = [](const std::string& AV, const std::string& AN) {
      TDocINI doc;
      doc.WriteString("before", "key", "b" + AN);
      doc.WriteString("s", "first", "f" + AN);
      doc.WriteString("s", "value", AV);
      doc.WriteString("s", "after", "a" + AN);
      doc.WriteStringArray2D("t", "table", {{"x" + AN, "y"}, {"z", AN}});
      return doc;
    };
    bool named = false;
    if (FOldDocument.empty()) {
      SaveDoc(make("old", "0"), file, "s", "value", named);
      FOldDocument = FileBytes(file);
    }
    PutFile(file, FOldDocument);
    SaveDoc(make(AValue, "1"), file, "s", "value", named);
    TDocINI back;
    back.LoadFromFile(file);
    std::string got;
    const bool has = back.TryReadString("s", "value", got);
    TStrArray2D table;
    const bool neighbours = back.ReadString("before", "key", "") == "b1" && back.ReadString("s", "first", "") == "f1" &&
                            back.ReadString("s", "after", "") == "a1" &&
                            back.TryReadStringArray2D("t", "table", table) &&
                            table == TStrArray2D{{"x1", "y"}, {"z", "1"}};
    return Answer(neighbours, ValueAnswer(has ? &got : nullptr, AValue, named, "old"));
  }

  // The settings object: a program's value beside a width it changed.
  std::string Settings(const std::string& AValue) {
    const std::string file = Path("settings.cfg");
    TSettingsObj s;
    s.SetProgName("SweepProgram");
    std::string value = "old";
    int32_t width = 100;
    s.OnSaveSettings = [&](TConfigSaver& ADoc) {
      ADoc.WriteString("program", "value", value);
      ADoc.WriteInteger("program", "width", width);
      ADoc.WriteString("program", "last", "l" + std::to_string(width));
    };
    if (FOldSettings.empty()) {
      (void)s.SaveSettings(2, file, false);
      FOldSettings = FileBytes(file);
    }
    PutFile(file, FOldSettings);
    value = AValue;
    width = 640;
    const TSettingsSaveResult r = s.SaveSettings(2, file, false);
    bool named = false;
#ifndef STORED_SWEEP_BEFORE_NAMING
    for (const std::string& u : r.UnstoredValues) named = named || u.starts_with("[program] value:");
#endif
    (void)r;
    TDocINI back;
    back.LoadFromFile(file);
    std::string got;
    const bool has = back.TryReadString("program", "value", got);
    int32_t readWidth = 0;
    const bool neighbours = back.TryReadInteger("program", "width", readWidth) && readWidth == 640 &&
                            back.ReadString("program", "last", "") == "l640";
    return Answer(neighbours, ValueAnswer(has ? &got : nullptr, AValue, named, "old"));
  }

  // The colour list: the value's bytes as colours (three to a colour, as
  // the list stores them), between colours of the list.
  std::string Colours(const std::string& AValue) {
    const std::string file = Path("colors.txt");
    std::error_code ec;
    std::filesystem::remove(file, ec);
    std::vector<TColor> value;
    for (std::size_t i = 0; i < AValue.size(); i += 3) {
      TColor c = 0;
      for (std::size_t k = 0; k < 3 && i + k < AValue.size(); ++k)
        c |= static_cast<TColor>(static_cast<unsigned char>(AValue[i + k])) << (8 * k);
      value.push_back(c);
    }
    const std::vector<TColor> before{0x112233, 0x445566}, after{0x778899};
    // The list holds no more colours than this, and refuses more as they are added.
    const bool held = before.size() + value.size() + after.size() <= static_cast<std::size_t>(kMaxColorListColors);
    std::vector<TColor> list = before;
    if (held) list.insert(list.end(), value.begin(), value.end());
    list.insert(list.end(), after.begin(), after.end());
    std::tm now{};
    now.tm_year = 126;
    now.tm_mday = 1;
    TStoredColorList stored;
    stored.Save(file, list, now);
    std::string text;
    std::vector<TColor> got;
    if (ReadColorListFile(file, text) == TColorListReadResult::Ok)
      ParseColorListText(text, [&](TColor c) { got.push_back(c); });
    const bool neighbours = got.size() >= 3 && std::equal(before.begin(), before.end(), got.begin()) &&
                            got.back() == after.back();
    if (!held) return Answer(neighbours, "refused");
    const bool same = got == list;
    return Answer(neighbours, same ? "read" : got.size() == before.size() + after.size() ? "lost" : "changed");
  }

  // An action list: a type with two text parameters.
  struct TActionPage {
    TSettingsContainerModel Model;
    int32_t Control = -1;
    TActionPage() {
      const int32_t tab = Model.AddTab("Actions", -1, "actions");
      Control = Model.AddActionList(tab, "list", "actionlists", "txt", 0);
      TActionListActionType t;
      t.Name = "replace";
      t.Param1Kind = 1;
      t.Param2Kind = 1;
      RegisterActionType(Model.ActionList, t);
    }
    // The list's text as the list view writes it: each action's line as
    // the action dialog makes it, read into rows and written from them.
    std::string Text(const std::string& AValue, const std::string& AN) {
      std::string text;
      for (const auto& [p1, p2] : std::vector<std::pair<std::string, std::string>>{
               {"b" + AN, "before " + AN}, {AValue, AValue}, {"a" + AN, "after " + AN}})
#ifdef STORED_SWEEP_BEFORE_NAMING
        text += ActionListLine(Model.ActionList, 0, "", p1, p2, 0) + "\n";
#else
        text += ActionListLine(Model.ActionList, 0, "", p1, p2, 0, &Wrapper().PendingShortened) + "\n";
#endif
      std::vector<TActionListRow> rows;
      ActionListTextToRows(Model.ActionList, text, 1, rows);
      return ActionListRowsToLines(Model.ActionList, rows, false);
    }
    TSettingsContainerActionListWrapper& Wrapper() { return *Model.ActionListWrapperOf(Control); }
  };

  // What a run of the list reads: neighbours and the value's parameters.
  static std::string ActionAnswer(bool ARead, const std::string& AText, const std::string& AValue, bool ANamed,
                                  bool AOtherNeighbours) {
    TActionListObject list;
    TActionListActionType t;
    t.Name = "replace";
    t.Param1Kind = 1;
    t.Param2Kind = 1;
    RegisterActionType(list, t);
    if (ARead) ParseActionListText(list, AText, true);
    const auto& a = list.Actions;
    const bool neighbours = AOtherNeighbours && a.size() == 3 && a[0].Param1 == "b1" && a[0].Param2 == "before 1" &&
                            a[2].Param1 == "a1" && a[2].Param2 == "after 1";
    std::string got;
    const bool has = a.size() == 3 && a[1].Param1 == a[1].Param2;
    if (has) got = a[1].Param1;
    if (!has && a.size() == 3) got = "\x01mixed";
    return Answer(neighbours, ValueAnswer(a.size() == 3 ? &got : nullptr, AValue, ANamed, "old"));
  }

  std::string ActionListFile(const std::string& AValue) {
    const std::string file = Path("list.txt");
    TActionPage page;
    auto& w = page.Wrapper();
    w.CurrentKind = 3;
    w.CurrentPath = file;
    w.PendingText = page.Text("old", "0");
    w.Modified = true;
    page.Model.CommitActionListText(0);
    w.PendingText = page.Text(AValue, "1");
    w.Modified = true;
    page.Model.CommitActionListText(0);
    bool named = false;
#ifndef STORED_SWEEP_BEFORE_NAMING
    for (const std::string& n : page.Model.ShortenedActionLists) named = named || n == file;
#endif
    std::string text;
    const bool read = LoadActionListFile(file, text);
    return ActionAnswer(read, text, AValue, named, true);
  }

  std::string ActionListSettings(const std::string& AValue) {
    const std::string file = Path("actions.ini");
    TActionPage page;
    auto& w = page.Wrapper();
    w.CurrentKind = 2;
    auto save = [&](const std::string& AV, const std::string& AN, bool& ANamed) {
      w.PendingText = page.Text(AV, AN);
      w.Modified = true;
      TConfigSaver doc;
      doc.WriteString("other", "key", "o" + AN);
      page.Model.SaveToSettings(doc, false);
      SaveDoc(doc, file, "actions", "default", ANamed);
#ifndef STORED_SWEEP_BEFORE_NAMING
      for (const std::string& n : page.Model.ShortenedActionLists) ANamed = ANamed || n == "[actions] default";
      page.Model.ShortenedActionLists.clear();
#endif
    };
    bool named = false;
    if (FOldActionSettings.empty()) {
      save("old", "0", named);
      FOldActionSettings = FileBytes(file);
    }
    PutFile(file, FOldActionSettings);
    save(AValue, "1", named);
    TDocINI back;
    back.LoadFromFile(file);
    std::string text;
    const bool read = back.TryReadString("actions", "default", text);
    return ActionAnswer(read, text, AValue, named, back.ReadString("other", "key", "") == "o1");
  }

  // The file list's section: the name filter's text beside the column
  // arrangement and widths, every neighbour changed since the last save.
  static void OfferColumns(TFileListViewModel& AList) {
    AList.AllowColumnCustomization = true;
    for (TFileListViewColumnType type : {flvColName, flvColSize, flvColCheckSumMD5, flvColStatus}) {
      const int32_t i = AList.FindColumnInfo(type, 0, true);
      const TFileListViewColumnInfo c = AList.ColumnInfos()[i];
      AList.SetColumnInfo(i, c.Caption, c.Width, c.FetchID, c.Alignment, c.EditType, c.FormatType, c.EditItems, true,
                          c.Visible);
    }
  }

  std::string Columns(const std::string& AValue) {
    const std::string file = Path("filelist.ini");
    TFileListViewModel list;
    OfferColumns(list);
    // The search folder starts as the program's folder: not written, so
    // the file is the same wherever the sweep runs.
    list.InitialDirSearch.clear();
    bool named = false;
    auto save = [&](const std::string& AFilter, const std::string& AColumns, const std::string& AWidths) {
      list.LoadColumnsSettingValue(AColumns);
      list.LoadColumnWidthsSettingValue(AWidths);
      list.FileNameFilter->SetFilter(AFilter, false, true);
      TDocINI doc;
      list.SaveSettings(doc, true, "filelist", true);
      SaveDoc(doc, file, "filelist", "filter_name", named);
    };
    if (FOldColumns.empty()) {
      save("old", "name=1|size=1|md5=0|status=1", "name=200|size=80|md5=120|status=60");
      FOldColumns = FileBytes(file);
    }
    PutFile(file, FOldColumns);
    save(AValue, "md5=1|name=1|status=0|size=1", "name=310|size=70|md5=90|status=50");
    const std::string held = list.FileNameFilter->FilterStr();
    TDocINI back;
    back.LoadFromFile(file);
    TFileListViewModel read;
    OfferColumns(read);
    read.LoadSettings(back, "filelist", true);
    const bool neighbours = read.ColumnsSettingValue() == list.ColumnsSettingValue() &&
                            read.ColumnWidthsSettingValue() == list.ColumnWidthsSettingValue() &&
                            list.ColumnWidthsSettingValue().find("name=310") != std::string::npos;
    // A text left out as the default reads back as the default.
    const std::string got = read.FileNameFilter->FilterStr();
    return Answer(neighbours, ValueAnswer(&got, held, named, "old"));
  }

  // A file kept aside (copied, as on a file system without links) beside
  // an earlier kept file and another file of the folder.
  std::string Kept(const std::string& AValue) {
    const std::string dir = Path("kept");
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/colors.txt", earlier = dir + "/colors-kept-20250101-000000.txt",
                      other = dir + "/other.txt";
    PutFile(file, AValue);
    PutFile(earlier, "earlier\n");
    PutFile(other, "other\n");
    std::tm at{};
    at.tm_year = 126;
    at.tm_mon = 11;
    at.tm_mday = 15;
    at.tm_hour = 8;
    at.tm_min = 15;
    std::string kept;
    const bool ok = KeepFileAside(file, at, kept, false);
    const bool neighbours = FileBytes(earlier) == "earlier\n" && FileBytes(other) == "other\n" &&
                            FileBytes(file) == AValue;
    const std::string got = ok ? FileBytes(kept) : std::string();
    std::error_code ec;
    if (ok) std::filesystem::remove(kept, ec);
    return Answer(neighbours, ValueAnswer(ok ? &got : nullptr, AValue, false, ""));
  }

  // A program's own file written through the framework's atomic writer
  // over its last content, beside another file of the program.
  std::string OwnFile(const std::string& AValue) {
    const std::string file = Path("notes.txt"), other = Path("recent.txt");
    PutFile(file, "old");
    PutFile(other, "recent\n");
    const bool ok = QelSettingsExtras::WriteFileAtomic(file, AValue);
    const std::string got = FileBytes(file);
    return Answer(FileBytes(other) == "recent\n", ValueAnswer(&got, AValue, false, ok ? "" : "old"));
  }
};

}  // namespace storedsweep
