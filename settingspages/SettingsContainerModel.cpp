/*
 * Holds the tabs and controls of a settings page as plain declarations and moves their values
 * between the page, its defaults and a settings document. Tabs and controls are declared first and
 * refer to each other by index, so the arrays are appended to and their order matters. Edits come
 * in through StoreControlValue and StoreListOrder, which update the declaration and notify the
 * owner. Saving writes mainly what differs from the default, and loading reads it back under
 * FLoading, which holds back reports until the values are complete. Both restore the previous
 * state and set FMemoryShort when memory runs out.
 */
#include "settingspages/SettingsContainerModel.h"

#include <new>

#include <algorithm>
#include <cmath>

#include "controls/NumberComboBoxModel.h"
#include "controls/ValueComboBoxModels.h"
#include "core/QelTextFiles.h"
#include "core/QelTextReadBack.h"
#include "framework/ScreenScaleModel.h"

namespace {
// A declaration's value as a 32-bit integer, when the trimmed text is one.
bool TrimmedInt(const std::string& AText, int32_t& AValue) {
  const std::string t = TrimText(AText);
  return !t.empty() && TryStrToInt(t, AValue);
}
// The value of these types is an order of members: NumbersA holds the current order and NumbersB
// the default one, both as declaration indices.
bool IsListBox(int32_t AType) { return AType == sct::ListBox || AType == sct::ListBox2; }

// A loaded number outside the numbers its field offers becomes the nearest
// one it offers: the range's minimum, or its highest step (the maximum when
// the steps reach it). A field can show only those, so without this it
// would show another number than the one used and saved. A number between
// two steps of a field that only lists its steps becomes the nearer step
// (halves to the even step, counted from the minimum); a field that takes
// typed numbers shows it as loaded. Numbers on a step stay as loaded, and
// so does every number of a declaration that gives no valid {minimum,
// maximum, step}. False when the text is no number the field can take
// (letters, a decimal, nothing), so the caller gives the field its default.
bool KeepLoadedNumberInRange(TSettingsContainerControl& ADecl, const std::string& AText) {
  // The caller must already have put the parsed number into ADecl.ValueInt; the text is parsed
  // here again just to tell a number from other text.
  const std::string t = TrimText(AText);
  int32_t parsed = 0;
  const bool whole = TrimmedInt(t, parsed);
  // More digits than 32 bits hold are a number beyond the limit on its side,
  // as when typed; a field without a range has no limit to take.
  const bool beyond = !whole && t.size() > 1 && (t[0] == '-' || t[0] == '+' || (t[0] >= '0' && t[0] <= '9')) &&
                      std::all_of(t.begin() + 1, t.end(), [](char c) { return c >= '0' && c <= '9'; });
  const TIntArray& r = ADecl.NumbersA;
  if (r.size() < 3 || r[0] > r[1] || r[2] < 1) return whole;
  if (!whole && !beyond) return false;
  // 64-bit values, so that lo - 1, hi + 1 and hi - lo cannot overflow when the range reaches the
  // 32-bit limits.
  const int64_t lo = r[0], hi = r[1], step = r[2];
  int64_t n = ADecl.ValueInt;
  // For a number too long for 32 bits only its side matters, so it is set just outside the range
  // and clamped below.
  if (beyond) n = t[0] == '-' ? lo - 1 : hi + 1;
  // The index of the highest step: {0, 100, 30} gives 3, so the highest number on a step is 90 and
  // not 100.
  const int64_t last = (hi - lo) / step;
  const bool typed = ADecl.AllowEditing || last + 1 > NumberComboBoxMaxLines;
  // Value is left alone too, so the text stays exactly as it was loaded.
  if (n >= lo && n <= hi && (typed || (n - lo) % step == 0)) return true;
  int64_t k = n < lo ? 0 : n > hi ? last : (n - lo) / step;
  // With {0, 100, 10}, 25 lies halfway above step 2, which is even, and becomes 20; 35 lies
  // halfway above step 3, which is odd, and becomes 40.
  if (n > lo && n < hi) {
    const int64_t twice = 2 * ((n - lo) % step);
    if (twice > step || (twice == step && k % 2 == 1)) ++k;
  }
  // The min keeps rounding from passing the last step: with {0, 50, 30}, 49 rounds up to step 2,
  // but the last step is 1, so it becomes 30.
  ADecl.ValueInt = static_cast<int32_t>(lo + std::min(k, last) * step);
  ADecl.Value = std::to_string(ADecl.ValueInt);
  return true;
}
}  // namespace

int32_t TSettingsContainerModel::AddTab(const std::string& ACaption, int32_t ACaptionTextID, const std::string& AKey,
                                        TSettingsContainerTabType ATabType, bool ADefaultActive, bool ADefaultOpen) {
  TSettingsContainerTabData t;
  t.Caption = ACaption;
  t.CaptionTextID = ACaptionTextID;
  t.Key = AKey;
  t.TabType = ATabType == scTabTypeDefault ? FDefaultTabType : ATabType;
  // A label tab counts as active whatever the caller asks; the test uses the resolved type, so a
  // default type of label is covered as well.
  t.DefaultActive = ADefaultActive || t.TabType == scTabTypeLabel;
  t.DefaultOpen = ADefaultOpen;
  t.Active = t.DefaultActive;
  t.Open = t.DefaultOpen;
  t.GroupHeader = t.TabType == scTabTypeHeader ? 1 : 0;
  // A tab belongs to the last group header declared before it.
  for (int32_t i = TabCount() - 1; i >= 0; --i)
    if (FTabs[static_cast<std::size_t>(i)].GroupHeader == 1) {
      // The new tab is not in FTabs yet, so a header finds the header before it and not itself.
      // Without an earlier header, Group keeps its initial value.
      t.Group = i;
      break;
    }
  FTabs.push_back(t);
  return TabCount() - 1;
}

int32_t TSettingsContainerModel::AddControl(const TSettingsContainerControl& AControl) {
  TSettingsContainerControl c = AControl;
  // A list box that gives no default order takes the order of its members. The members must
  // therefore be complete when the list box is added, as AddOrderedList sees to.
  if (IsListBox(c.ControlType) && c.NumbersB.empty()) c.NumbersB = c.Members;
  if (IsListBox(c.ControlType)) c.NumbersA = c.NumbersB;
  c.Control = nullptr;
  c.Label = nullptr;
  c.Changed = false;
  FControls.push_back(std::move(c));
  // Members and item lists may still follow; loading and resets ask again.
  TSettingsContainerControl& d = FControls.back();
  // DefaultOf writes into the declaration it reads, which works because it reads the default
  // fields and not Value or ValueInt.
  DefaultOf(d, d.Value, d.ValueInt);
  return ControlCount() - 1;
}

int32_t TSettingsContainerModel::AddRadioGroup(int32_t ATabIndex, const std::string& AKey,
                                               const std::string& ACaption, int32_t ACaptionTextID,
                                               int32_t ADefaultInt,
                                               const std::vector<std::pair<std::string, int32_t>>& AOptions) {
  TSettingsContainerControl g;
  g.TabIndex = ATabIndex;
  g.ControlType = sct::RadioGroup;
  g.Key = AKey;
  g.Caption = ACaption;
  g.CaptionTextID = ACaptionTextID;
  g.DefaultInt = ADefaultInt;
  // The default key is looked up here because the group has no members yet when AddControl asks
  // for its default. When two options share the value, the later key wins.
  for (const auto& [key, value] : AOptions)
    if (value == ADefaultInt) g.DefaultValue = key;
  const int32_t group = AddControl(g);
  for (const auto& [key, value] : AOptions) {
    TSettingsContainerControl o;
    o.TabIndex = ATabIndex;
    o.ControlType = sct::RadioOption;
    o.Link = group;
    o.OptionInt = value;
    o.OptionKey = key;
    o.Caption = key;
    // An option is not saved itself: StoreControlValue copies its key and number into the group,
    // and the group's key is what gets written.
    o.Saved = false;
    const int32_t option = AddControl(o);  // may move the array
    // The group is looked up again by index, as a reference taken before AddControl could point
    // into the old array.
    FControls[static_cast<std::size_t>(group)].Members.push_back(option);
  }
  return group;
}

int32_t TSettingsContainerModel::AddOrderedList(int32_t ATabIndex, const std::string& AKey, const TStrArray& AKeys,
                                                const TStrArray& ACaptions) {
  // Members are added before their list, the reverse of a radio group, because AddControl copies
  // the list's Members into its default and current order.
  TIntArray members;
  for (std::size_t i = 0; i < AKeys.size(); ++i) {
    TSettingsContainerControl m;
    m.TabIndex = ATabIndex;
    m.ControlType = sct::Nothing38;
    m.OptionKey = AKeys[i];
    // A member without a caption of its own shows its key.
    m.Caption = i < ACaptions.size() ? ACaptions[i] : AKeys[i];
    m.Saved = false;
    members.push_back(AddControl(m));
  }
  TSettingsContainerControl l;
  l.TabIndex = ATabIndex;
  l.ControlType = sct::ListBox;
  l.Key = AKey;
  l.Members = members;
  const int32_t index = AddControl(l);
  // The default value is the default order, so an unchanged list is not written.
  auto& d = FControls[static_cast<std::size_t>(index)];
  // JoinOrder reads NumbersA, which AddControl has just filled, so keys "a", "b" and "c" give the
  // default "a|b|c".
  d.DefaultValue = JoinOrder(index);
  d.Value = d.DefaultValue;
  return index;
}

int32_t TSettingsContainerModel::AddItemList(const std::vector<TSettingsContainerListInitializationDataRec>& AItems) {
  // The returned index is what a declaration stores as ItemListIndex; lists are appended, so
  // earlier indices stay valid.
  FItemLists.push_back(AItems);
  return static_cast<int32_t>(FItemLists.size()) - 1;
}

int32_t TSettingsContainerModel::AddColumnDefinition(const TSettingsContainerVirtualListViewColumnDefinition& ADef) {
  FColumnDefinitions.push_back(ADef);
  return static_cast<int32_t>(FColumnDefinitions.size()) - 1;
}

void TSettingsContainerModel::SetShowNumberOfCheckedTabs(bool AValue) {
  if (AValue == FShowNumberOfCheckedTabs) return;
  FShowNumberOfCheckedTabs = AValue;
  UpdateTabCounts();
}

// ---- tabs ----

void TSettingsContainerModel::SetTabOpen(int32_t ATab, bool AOpen) { FTabs.at(static_cast<std::size_t>(ATab)).Open = AOpen; }
void TSettingsContainerModel::SetTabActive(int32_t ATab, bool AActive) {
  // An index out of range throws std::out_of_range here, as it does in the other two tab setters.
  FTabs.at(static_cast<std::size_t>(ATab)).Active = AActive;
}
void TSettingsContainerModel::SetTabCaption(int32_t ATab, const std::string& ACaption) {
  FTabs.at(static_cast<std::size_t>(ATab)).Caption = ACaption;
}

int32_t TSettingsContainerModel::TabActiveCount() const {
  return static_cast<int32_t>(std::count_if(FTabs.begin(), FTabs.end(), [](const TSettingsContainerTabData& t) {
    return t.Active && t.TabType == scTabTypeCheckBox;
  }));
}

int32_t TSettingsContainerModel::CountOpenTabs() const {
  return static_cast<int32_t>(
      std::count_if(FTabs.begin(), FTabs.end(), [](const TSettingsContainerTabData& t) { return t.Open; }));
}

int32_t TSettingsContainerModel::CountActiveCheckTabsInGroup(int32_t AGroup) const {
  return static_cast<int32_t>(std::count_if(FTabs.begin(), FTabs.end(), [AGroup](const TSettingsContainerTabData& t) {
    return t.Active && t.TabType == scTabTypeCheckBox && t.Group == AGroup;
  }));
}

void TSettingsContainerModel::OpenActiveGroups() {
  for (int32_t i = 0; i < TabCount(); ++i)
    if (FTabs[static_cast<std::size_t>(i)].TabType == scTabTypeHeader && CountActiveCheckTabsInGroup(i) > 0)
      SetTabOpen(i, true);
}

void TSettingsContainerModel::CloseAllTabs() {
  for (int32_t i = 0; i < TabCount(); ++i) SetTabOpen(i, false);
}

bool TSettingsContainerModel::ToggleAllTabs() {
  // One open tab is enough to close them all. With none open, the result is true even when no
  // group has an active check tab and nothing opens.
  if (CountOpenTabs() == 0) {
    OpenActiveGroups();
    return true;
  }
  CloseAllTabs();
  return false;
}

void TSettingsContainerModel::SetAllCheckTabsActive(bool AActive) {
  // Changes are collected and reported after the loop, so a handler sees the final state of the
  // tabs and the new counts, not a half-changed page. Tabs that already had the wanted state are
  // not reported.
  TIntArray changed;
  for (int32_t i = 0; i < TabCount(); ++i) {
    const TSettingsContainerTabData& t = FTabs[static_cast<std::size_t>(i)];
    if (t.TabType != scTabTypeCheckBox || t.Active == AActive) continue;
    SetTabActive(i, AActive);
    changed.push_back(i);
  }
  UpdateTabCounts();
  for (int32_t i : changed)
    if (OnTabActivationChange) OnTabActivationChange(this, i, AActive);
}

// ---- values ----

bool TSettingsContainerModel::HasValue(int32_t AType) {
  switch (AType) {
    case 0: case 1: case 2: case 3: case 5: case 10: case 33: case 34: case 35: case 38: return false;
    // Types outside 0 to 39 have no value either, so they are neither saved nor loaded.
    default: return AType >= 0 && AType <= 39;
  }
}

void TSettingsContainerModel::StoreControlValue(int32_t AIndex, const std::string& AValue, int32_t AValueInt,
                                                double AValueDouble) {
  // While settings are loaded or reset, values that controls send back are ignored; they would
  // otherwise mark declarations as changed and notify the owner.
  if (FLoading || !ValidIndex(AIndex)) return;
  TSettingsContainerControl& d = FControls[static_cast<std::size_t>(AIndex)];
  d.Changed = true;
  // This marker means that something changed without a value to keep: Changed is set, but nothing
  // is stored or reported.
  if (AValue == kSettingsContainerNoValue) return;
  d.Value = AValue;
  d.ValueInt = AValueInt;
  int32_t reported = AIndex;
  std::string value = AValue;
  int32_t valueInt = AValueInt;
  // Storing an option selects it: the group takes the option's key and number, and the report
  // names the group with those values instead of the option.
  if (d.ControlType == sct::RadioOption && ValidIndex(d.Link)) {
    TSettingsContainerControl& g = FControls[static_cast<std::size_t>(d.Link)];
    g.Value = d.OptionKey;
    g.ValueInt = d.OptionInt;
    g.Changed = true;
    reported = d.Link;
    value = g.Value;
    valueInt = g.ValueInt;
  }
  // From here on it is only about the report; the value is already stored, even for a control
  // without a valid tab or on an inactive tab.
  if (d.TabIndex < 0 || d.TabIndex >= TabCount()) return;
  const TSettingsContainerTabData& t = FTabs[static_cast<std::size_t>(d.TabIndex)];
  if (FExecuteValueChangeOnlyIfTabActive && !t.Active && !t.ReportWhenInactive) return;
  // A custom tab reports the control and its value, a standard tab just its index and type, so
  // that handler must fetch the values itself.
  if (t.StandardTabType == scStandardTabNone) {
    if (OnCustomTabValueChange) OnCustomTabValueChange(this, reported, value, valueInt, AValueDouble);
  } else if (OnStandardTabValueChange) {
    OnStandardTabValueChange(this, d.TabIndex, t.StandardTabType);
  }
}

void TSettingsContainerModel::StoreListOrder(int32_t AIndex, const TIntArray& AOrder) {
  if (!ValidIndex(AIndex)) return;
  TSettingsContainerControl& d = FControls[static_cast<std::size_t>(AIndex)];
  // Only members may enter the order: it is later used to read declarations.
  TIntArray order;
  for (int32_t m : AOrder)
    if (std::find(d.Members.begin(), d.Members.end(), m) != d.Members.end()) order.push_back(m);
  d.NumbersA = order;
  d.Changed = true;
  // The report carries no value; the receiver has to read the new order from the declaration.
  // Value is not updated either, as saving joins the order afresh.
  if (OnCustomTabValueChange) OnCustomTabValueChange(this, AIndex, std::string(), 0, 0.0);
}

std::string TSettingsContainerModel::JoinOrder(int32_t AIndex) const {
  const TSettingsContainerControl& d = Decl(AIndex);
  std::string s;
  // A flag and not s.empty() decides about the separator, so an empty first key still counts: keys
  // "" and "b" give "|b".
  bool first = true;
  for (int32_t m : d.NumbersA) {
    if (!ValidIndex(m)) continue;
    if (!first) s += '|';
    s += Decl(m).OptionKey;
    first = false;
  }
  return s;
}

TIntArray TSettingsContainerModel::ParseOrder(int32_t AIndex, const std::string& AText) const {
  const TSettingsContainerControl& d = Decl(AIndex);
  // Piece by piece: the first piece equal to a member's key names that
  // member, any other piece may name a member by its index. (Replacing keys
  // by indices inside the text would let a key such as "0" hit an index
  // put there for another member.)
  TStrArray pieces;
  ExplodeString(pieces, "|", AText);
  // A member is matched by key once, so two members sharing the key "x" are both found by "x|x".
  std::vector<bool> keyUsed(d.Members.size(), false);
  TIntArray kept;
  for (const std::string& piece : pieces) {
    int32_t v = -1;
    for (std::size_t k = 0; k < d.Members.size(); ++k)
      if (!keyUsed[k] && ValidIndex(d.Members[k]) && Decl(d.Members[k]).OptionKey == piece) {
        keyUsed[k] = true;
        v = d.Members[k];
        break;
      }
    // An index that names no member would later read another declaration.
    if (v < 0 && (!TryStrToInt(piece, v) || std::find(d.Members.begin(), d.Members.end(), v) == d.Members.end()))
      continue;
    // A member named twice keeps its first place.
    if (std::find(kept.begin(), kept.end(), v) == kept.end()) kept.push_back(v);
  }
  // Members the text does not name are appended in declaration order: with a, b and c at 4, 5 and
  // 6, "c|a" gives 6, 4 and then 5. If the count still differs from the default order, the default
  // order is used whole.
  if (kept.size() != d.NumbersB.size()) {
    for (int32_t m : d.Members)
      if (std::find(kept.begin(), kept.end(), m) == kept.end()) kept.push_back(m);
    if (kept.size() != d.NumbersB.size()) kept = d.NumbersB;
  }
  return kept;
}

int32_t TSettingsContainerModel::AddActionList(int32_t ATabIndex, const std::string& AKey, const std::string& AFolder,
                                               const std::string& AExtension, int32_t AGroup) {
  TSettingsContainerActionListWrapper w;
  w.Folder = AFolder;
  w.Extension = AExtension;
  w.Group = AGroup;
  TSettingsContainerControl d;
  d.TabIndex = ATabIndex;
  d.ControlType = sct::ActionList;
  d.Key = AKey;
  d.DefaultValue = "default";
  d.DefaultInt = 2;
  // Control and wrapper point at each other: Link is the index the wrapper is about to get, and
  // ControlIndex is filled in before the wrapper is stored.
  d.Link = static_cast<int32_t>(ActionListWrappers.size());
  w.ControlIndex = AddControl(d);
  ActionListWrappers.push_back(std::move(w));
  return ActionListWrappers.back().ControlIndex;
}

// Gives null for an index that is invalid or names another type. The pointer leads into a vector,
// so it must not be kept across AddActionList.
TSettingsContainerActionListWrapper* TSettingsContainerModel::ActionListWrapperOf(int32_t AIndex) {
  if (!ValidIndex(AIndex) || Decl(AIndex).ControlType != sct::ActionList) return nullptr;
  const int32_t link = Decl(AIndex).Link;
  if (link < 0 || link >= static_cast<int32_t>(ActionListWrappers.size())) return nullptr;
  return &ActionListWrappers[static_cast<std::size_t>(link)];
}

bool TSettingsContainerModel::CommitActionListText(int32_t AWrapperIndex) {
  if (AWrapperIndex < 0 || AWrapperIndex >= static_cast<int32_t>(ActionListWrappers.size())) return false;
  TSettingsContainerActionListWrapper& w = ActionListWrappers[static_cast<std::size_t>(AWrapperIndex)];
  // Kind 2 stores the pending text in memory, to be written with the settings; kind 3 writes it to
  // its file at once. On failure or for another kind, the pending text and Modified stay, so the
  // next save tries again.
  bool ok = false;
  if (w.CurrentKind == 2) {
    w.DefaultListText = w.PendingText;
    // The shown list came from the default list: what it shortened stays.
    w.DefaultShortened = w.DefaultShortened || w.PendingShortened;
    ok = true;
  } else if (w.CurrentKind == 3) {
    ok = SaveTextFile(TextReadingBack(w.PendingText), w.CurrentPath, 65001, false, false);
    if (!ok) ActionListCommitFailed(w.CurrentPath);
    if (ok && w.PendingShortened) ActionListShortened(w.CurrentPath, FSavingValues);
  }
  if (ok) {
    w.PendingText.clear();
    w.Modified = false;
    w.PendingShortened = false;
  }
  return ok;
}

int32_t TSettingsContainerModel::TakeStoredActionListHeight(int32_t AIndex) {
  TSettingsContainerActionListWrapper* w = ActionListWrapperOf(AIndex);
  if (!w || w->StoredHeight <= 0) return 0;
  const int32_t height = ScaleFrom96At(w->StoredHeight, ActionListPixelsPerInch());
  // The height is handed out once; later calls return 0 until another load stores one.
  w->StoredHeight = 0;
  return height;
}

void TSettingsContainerModel::SaveToSettings(TConfigSaver& ASettings, bool AWriteAll) {
  FMemoryShort = false;
  try {
    // Written into the document beside a copy of it, which comes back when
    // memory runs out on the way.
    TDocINI kept = ASettings;
    try {
      SaveValues(ASettings, AWriteAll);
    } catch (const std::bad_alloc&) {
      // Only the document part is put back. Action-list files already written by
      // CommitActionListText are not undone.
      static_cast<TDocINI&>(ASettings) = std::move(kept);
      // Passed on so that the outer handler sets FMemoryShort, the one sign of failure the caller
      // gets.
      throw;
    }
  } catch (const std::bad_alloc&) {
    FMemoryShort = true;
  }
}

void TSettingsContainerModel::ActionListShortened(const std::string& AWhere, bool /*AInSave*/) {
  ShortenedActionLists.push_back(AWhere);
}

void TSettingsContainerModel::SaveValues(TConfigSaver& ASettings, bool AWriteAll) {
  FSavingValues = true;
  // The destructor clears the flag on every way out, including an exception thrown while writing.
  struct TEnd {
    bool& Flag;
    ~TEnd() { Flag = false; }
  } end{FSavingValues};
  // Pending list texts are committed first, because the loop below writes DefaultListText, which a
  // commit may replace.
  for (std::size_t k = 0; k < ActionListWrappers.size(); ++k)
    if (ActionListWrappers[k].Modified) CommitActionListText(static_cast<int32_t>(k));
  for (int32_t i = 0; i < TabCount(); ++i) {
    const TSettingsContainerTabData& t = FTabs[static_cast<std::size_t>(i)];
    if (t.Key.empty()) continue;
    // Without AWriteAll only true states are written. A load with AResetMissing matches this by
    // reading a missing key as false, not as the tab's default.
    if (t.TabType != scTabTypeLabel && (t.Active || AWriteAll)) ASettings.WriteBool(t.Key, "active", t.Active);
    if (t.Open || AWriteAll) ASettings.WriteBool(t.Key, "open", t.Open);
    for (int32_t j = 0; j < ControlCount(); ++j) {
      const TSettingsContainerControl& d = FControls[static_cast<std::size_t>(j)];
      if (!InTab(d, i) || !d.Saved || d.Key.empty() || !HasValue(d.ControlType)) continue;
      const std::string value = IsListBox(d.ControlType) ? JoinOrder(j) : d.Value;
      // The default is worked out now and not taken from AddControl, as members and item lists may
      // have been added since.
      std::string def;
      int32_t defInt = 0;
      DefaultOf(d, def, defInt);
      if (AWriteAll || value != def) ASettings.WriteString(t.Key, d.Key, value);
      if (const auto* w = d.ControlType == sct::ActionList ? ActionListWrapperOf(j) : nullptr) {
        // "default" and "height" do not include the control's key, so they belong to the tab's
        // section as a whole.
        if (!w->DefaultListText.empty()) {
          ASettings.WriteString(t.Key, "default", w->DefaultListText);
          if (w->DefaultShortened) ActionListShortened("[" + t.Key + "] default", true);
        }
        // A negative height is not written, nor is the standard height at the current screen
        // resolution.
        const int32_t height = ActionListPanelHeight(d.Link);
        if (height >= 0 && height != ScaleFrom96At(kActionListViewsHeight, ActionListPixelsPerInch()))
          ASettings.WriteInteger(t.Key, "height", height);
      }
    }
  }
}

bool TSettingsContainerModel::IntValued(int32_t AType) {
  // For these types an integer default alone can be turned into text by IntDefaultText; for other
  // types an empty default text stays empty.
  switch (AType) {
    case sct::CheckPanel: case sct::CheckBox: case sct::RadioButton: case sct::RadioGroup: case sct::IDCombo:
    case sct::IDComboLabel: case sct::Number: case sct::NumberLabel: case sct::Alignment: case sct::SizeType:
    case sct::CodePage: case sct::LineBreak:
      return true;
    default: return false;
  }
}

std::string TSettingsContainerModel::IntDefaultText(const TSettingsContainerControl& ADecl) const {
  const int32_t n = ADecl.DefaultInt;
  switch (ADecl.ControlType) {
    case sct::CheckPanel: case sct::CheckBox: case sct::RadioButton: return n == 1 ? "1" : "0";
    case sct::Number: case sct::NumberLabel: return std::to_string(n);
    case sct::RadioGroup:
      // The first member with this number gives the key; without one the default text is empty.
      // The combo types below search their item list the same way.
      for (int32_t m : ADecl.Members)
        if (ValidIndex(m) && Decl(m).OptionInt == n) return Decl(m).OptionKey;
      return {};
    case sct::IDCombo: case sct::IDComboLabel:
      if (ADecl.ItemListIndex >= 0 && ADecl.ItemListIndex < static_cast<int32_t>(FItemLists.size()))
        for (const auto& item : FItemLists[static_cast<std::size_t>(ADecl.ItemListIndex)])
          if (item.IntId == n) return item.StrId;
      return {};
    // The range is checked before the cast, so a number outside the enumeration gives empty text.
    case sct::Alignment: return n >= 0 && n <= 2 ? AlignmentToText(static_cast<TAlignment>(n)) : std::string();
    case sct::SizeType:
      return n >= sizeTypeBestUnit && n <= sizeTypeTB ? SizeTypeToStr(static_cast<TSizeType>(n)) : std::string();
    case sct::CodePage: return EncodingKeyName(n);
    case sct::LineBreak: return LineBreakAsIsoText(n);
    default: return {};
  }
}

void TSettingsContainerModel::DefaultOf(const TSettingsContainerControl& ADecl, std::string& AValue,
                                        int32_t& AValueInt) const {
  // One default, whichever field the declaration set: a default int alone
  // gives the text its control would give, a default text alone the int a
  // loaded text gives.
  AValue = ADecl.DefaultValue;
  // A default int of 0 counts as not given when there is a text. A number field with just the int
  // 5 gets "5" and 5, one with just the text "7" gets "7" and 7, and a nonzero int beside a text
  // is kept as it is.
  AValueInt = ADecl.DefaultInt;
  if (AValue.empty() && IntValued(ADecl.ControlType)) {
    AValue = IntDefaultText(ADecl);
  } else if (AValueInt == 0 && !AValue.empty() && HasValue(ADecl.ControlType) && !IsListBox(ADecl.ControlType)) {
    AValueInt = LoadedValueInt(ADecl, AValue);
  }
}

int32_t TSettingsContainerModel::LoadedValueInt(const TSettingsContainerControl& ADecl,
                                                const std::string& AText) const {
  int32_t v = 0;
  // Text that is a whole number wins for every type: "3" in a combo gives 3 without a search of
  // its items.
  if (TrimmedInt(AText, v)) return v;
  const std::string t = TrimText(AText);
  switch (ADecl.ControlType) {
    case sct::Edit: case sct::EditLabel: case sct::EditSideLabel: case sct::EditMultiLabel: case sct::Memo:
    case sct::MemoLabel:
      return ADecl.DefaultInt;  // as for the same text typed
    case sct::IDCombo: case sct::IDComboLabel:
      // The item's ID, as the chooser gives once it shows the item.
      if (ADecl.ItemListIndex >= 0 && ADecl.ItemListIndex < static_cast<int32_t>(FItemLists.size()))
        for (const auto& item : FItemLists[static_cast<std::size_t>(ADecl.ItemListIndex)])
          if (item.StrId == AText) return item.IntId;
      return 0;
    case sct::RadioGroup:
      // Keys are compared with the trimmed text, while the combo types above compare the text as
      // it stands. An unknown key gives the default number.
      for (int32_t m : ADecl.Members)
        if (ValidIndex(m) && Decl(m).OptionKey == t) return Decl(m).OptionInt;
      return ADecl.DefaultInt;
    case sct::Alignment: return t == "right" ? 1 : t == "center" ? 2 : 0;
    case sct::SizeType: return static_cast<int32_t>(StrToSizeType(t, sizeTypeBestUnit));
    case sct::CodePage: return ParseEncodingName(t);
    case sct::LineBreak: return LineBreakFromText(t);  // the chooser's own reading, "nochar" included
    default: return 0;
  }
}

void TSettingsContainerModel::LoadFromSettings(TConfigSaver& ASettings, bool AResetMissing, bool AScale) {
  FMemoryShort = false;
  std::vector<TSettingsContainerTabData> tabs;
  TSettingsContainerControls controls;
  std::vector<TSettingsContainerActionListWrapper> wrappers;
  try {
    // The copies are made before anything changes, so running out of memory here leaves the page
    // untouched.
    tabs = FTabs;
    controls = FControls;
    wrappers = ActionListWrappers;
  } catch (const std::bad_alloc&) {
    FMemoryShort = true;
    return;
  }
  try {
    LoadValues(ASettings, AResetMissing, AScale);
    return;
  } catch (const std::bad_alloc&) {
  }
  // The page as it was, shown again.
  FTabs.swap(tabs);
  // Swapping vectors needs no memory, so the restore works even though memory has just run out.
  FControls.swap(controls);
  ActionListWrappers.swap(wrappers);
  // LoadValues may have been left by the exception with the flag still set; later edits would then
  // be ignored.
  FLoading = false;
  FMemoryShort = true;
  try {
    // A second shortage is swallowed: the values are already restored, and FMemoryShort tells the
    // caller.
    UpdateControls();
  } catch (const std::bad_alloc&) {
  }
}

void TSettingsContainerModel::LoadValues(TConfigSaver& ASettings, bool AResetMissing, bool AScale) {
  FLoading = true;
  for (int32_t i = 0; i < TabCount(); ++i) {
    const TSettingsContainerTabData& t = FTabs[static_cast<std::size_t>(i)];
    if (t.Key.empty()) continue;
    const std::string section = t.Key;  // SetTab* may touch the tab
    if (AResetMissing) {
      SetTabActive(i, t.TabType == scTabTypeLabel ? true : ASettings.ReadBool(section, "active", false));
      SetTabOpen(i, ASettings.ReadBool(section, "open", false));
    } else {
      // Without AResetMissing a missing key keeps the tab's present state, so a partial document
      // changes just what it names.
      const bool active = ASettings.ReadBool(section, "active", t.Active);
      SetTabActive(i, t.TabType == scTabTypeLabel ? true : active);
      SetTabOpen(i, ASettings.ReadBool(section, "open", t.Open));
    }
    for (int32_t j = 0; j < ControlCount(); ++j) {
      TSettingsContainerControl& d = FControls[static_cast<std::size_t>(j)];
      // The same conditions as in SaveValues, so what is written is also read.
      if (!InTab(d, i) || !d.Saved || d.Key.empty() || !HasValue(d.ControlType)) continue;
      std::string text;
      if (auto* w = d.ControlType == sct::ActionList ? ActionListWrapperOf(j) : nullptr) {
        std::string listText;
        // Read apart from the control's own key, so the default list is taken over even when the
        // document does not say which list is chosen.
        if (ASettings.TryReadString(section, "default", listText)) {
          w->DefaultListText = listText;
          w->DefaultShortened = false;
        } else if (AResetMissing) {
          w->DefaultListText.clear();
          w->DefaultShortened = false;
        }
        // The height is saved in the screen pixels of its run and kept at
        // 96 dpi until the views take it.
        int32_t height = 0;
        if (ASettings.TryReadInteger(section, "height", height) && height > 0)
          w->StoredHeight = AScale ? UnscaleTo96ExactAt(height, ActionListPixelsPerInch()) : height;
        else if (AResetMissing)
          w->StoredHeight = kActionListViewsHeight;
      }
      const bool present = ASettings.TryReadString(section, d.Key, text);
      if (!present && !AResetMissing) continue;
      // Only a stored value counts as a change; a missing key keeps following
      // the translated default text.
      d.Changed = present;
      if (IsListBox(d.ControlType)) {
        // A missing key restores the default order; stored text goes through ParseOrder, and Value
        // is joined again to match the order actually used.
        d.NumbersA = present ? ParseOrder(j, text) : d.NumbersB;
        d.Value = JoinOrder(j);
      } else if (present) {
        d.Value = text;
        // Must come before KeepLoadedNumberInRange, which reads the number from ValueInt.
        d.ValueInt = LoadedValueInt(d, text);
        // A number field holding no number ("abc", "37500.0", nothing) would
        // show and use 0 and write the text back: it takes its default.
        if ((d.ControlType == sct::Number || d.ControlType == sct::NumberLabel) && !KeepLoadedNumberInRange(d, text))
          DefaultOf(d, d.Value, d.ValueInt);
      } else {
        // The same default as a reset.
        DefaultOf(d, d.Value, d.ValueInt);
      }
    }
  }
  // Cleared before the refresh, as StoreControlValue and UpdateTabCounts do nothing while it is
  // set.
  FLoading = false;
  UpdateControls();
}

void TSettingsContainerModel::ResetToDefaults() {
  FLoading = true;
  // Tabs without a key are reset too, although loading skips them.
  for (int32_t i = 0; i < TabCount(); ++i) {
    SetTabActive(i, FTabs[static_cast<std::size_t>(i)].DefaultActive);
    SetTabOpen(i, FTabs[static_cast<std::size_t>(i)].DefaultOpen);
  }
  for (auto& d : FControls) {
    // Controls that are not included keep their value and their Changed mark.
    if (!d.Included) continue;
    DefaultOf(d, d.Value, d.ValueInt);
    d.NumbersA = d.NumbersB;
    d.Changed = false;
  }
  FLoading = false;
  UpdateControls();
}

void TSettingsContainerModel::UpdateTabCounts() {
  // Counting waits until loading or resetting is over, so captions do not change with each tab
  // that is set.
  if (FLoading) return;
  int32_t header = -1;
  // One slot per tab, of which only those of headers are used. A check tab counts for the nearest
  // header before it; tabs ahead of the first header count for none.
  std::vector<int32_t> counts(FTabs.size(), 0);
  for (int32_t i = 0; i < TabCount(); ++i) {
    const TSettingsContainerTabData& t = FTabs[static_cast<std::size_t>(i)];
    if (t.GroupHeader == 1)
      header = i;
    else if (header >= 0 && t.Active && t.TabType == scTabTypeCheckBox)
      ++counts[static_cast<std::size_t>(header)];
  }
  for (int32_t i = 0; i < TabCount(); ++i) {
    const TSettingsContainerTabData& t = FTabs[static_cast<std::size_t>(i)];
    if (t.GroupHeader != 1) continue;
    std::string base = t.Caption;
    // The count follows the base after a blank: "Base (3)".
    const std::size_t p = base.find('(');
    // The old count and the blank before it are cut off: in "Fonts (3)" the parenthesis is at 6,
    // so the first 5 characters remain. Without this, each update would append another count.
    if (p != std::string::npos) base = base.substr(0, p >= 1 ? p - 1 : 0);
    const int32_t n = counts[static_cast<std::size_t>(i)];
    const std::string caption =
        n > 0 && FShowNumberOfCheckedTabs ? base + " (" + std::to_string(n) + ")" : base;
    // A caption that stays the same is not set again; a count of 0 leaves the bare base.
    if (caption != t.Caption) SetTabCaption(i, caption);
  }
}
