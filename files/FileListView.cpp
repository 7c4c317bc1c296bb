/*
 * Shows the rows of a file list model in a virtual report list: the toolkit stores no cell data
 * and asks for the text and icon of a line while it paints. A toolkit line is a position in the
 * filtered view, so handlers and paint requests turn it into a row of Items before they touch the
 * data. The model announces changes through hooks set in the constructor, and background readers
 * hand their results to the GUI thread. One cell editor at most is open; mouse, keys, scrolling
 * and column changes share its state and close it before cells move.
 */
#include "files/FileListView.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <unordered_set>

#include "controls/ComboBoxHost.h"
#include "controls/MirrorPanels.h"
#include "controls/RawPanel.h"
#include "core/QelBasic.h"
#include "files/QelFileAndDirFuncs.h"
#include "files/QelSysIcons.h"
#include "framework/ScreenScale.h"
#include "framework/MenuAccessKeys.h"
#include "framework/MessageBox.h"

namespace {

// Counts a running cell request (see FInFetch).
struct FetchScope {
  // Tied to the object's lifetime, so an early return or an exception out of a cell request lowers
  // the counter too. SyncItemCount relies on it being zero again once the toolkit has its answer.
  explicit FetchScope(int& ACounter) : Counter(ACounter) { ++Counter; }
  ~FetchScope() { --Counter; }
  int& Counter;
};

wxListColumnFormat ColumnFormat(TAlignment AAlign) {
  switch (AAlign) {
    case taRightJustify: return wxLIST_FORMAT_RIGHT;
    case taCenter: return wxLIST_FORMAT_CENTRE;
    case taLeftJustify: break;
  }
  // Left alignment, and the fallback for a value outside the enumeration.
  return wxLIST_FORMAT_LEFT;
}

// Menu ids: standard and custom items by tag, status entries after them.
constexpr int kMenuBase = wxID_HIGHEST + 4000;
// Tags must stay below 1000 and status indices below 100, or ids of neighbouring ranges would
// meet: index 100 here would be read as index 0 of the range after it. Status 3 gives kMenuBase +
// 1003 here and kMenuBase + 1103 there.
constexpr int kMenuWithStatus = kMenuBase + 1000;
constexpr int kMenuOtherStatus = kMenuBase + 1100;

// Accepts a text only if the whole of it, once trimmed, is a number that fits: "+12" gives 12,
// while an empty text, "12a" or a number beyond 32 bits gives false. AValue may already hold the
// leading digits of a refused text, so callers must look at the result first.
bool ReadInt32(const std::string& AText, int32_t& AValue) {
  const std::string t = TrimText(AText);
  if (t.empty()) return false;
  const char* b = t.data();
  // std::from_chars takes a minus sign but no plus sign.
  if (*b == '+') ++b;
  const auto [p, ec] = std::from_chars(b, t.data() + t.size(), AValue);
  return ec == std::errc() && p == t.data() + t.size();
}

// The room the header keeps around a column's caption: wx draws the list's
// header with the style of a GTK tree view's column buttons, whose padding
// and frame (the first column's or a later one's) the theme gives.
int HeaderCaptionRoom() {
  GtkWidget* view = gtk_tree_view_new();
  // A new widget has a floating reference and here no container to take it; sinking it makes this
  // function the owner until the unref at the end.
  g_object_ref_sink(view);
  // Three columns, so that the theme's first, middle and last are told apart.
  GtkTreeViewColumn* columns[3];
  for (GtkTreeViewColumn*& c : columns) {
    c = gtk_tree_view_column_new();
    gtk_tree_view_append_column(GTK_TREE_VIEW(view), c);
  }
  int room = 0;
  // The first column's button and a later one may be styled differently; the larger sum of padding
  // and border is kept, so one figure is enough for whichever column a caption stands in.
  for (GtkTreeViewColumn* c : {columns[0], columns[1]}) {
    GtkStyleContext* style = gtk_widget_get_style_context(gtk_tree_view_column_get_button(c));
    GtkBorder padding{}, border{};
    gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &padding);
    gtk_style_context_get_border(style, gtk_style_context_get_state(style), &border);
    room = std::max(room, padding.left + padding.right + border.left + border.right);
  }
  // Destroying the view takes its columns down with it; the unref after it gives up the reference
  // taken at the start.
  gtk_widget_destroy(view);
  g_object_unref(view);
  return room;
}

}  // namespace

// Hooks and readers are set up before the first UpdateColumns at the end, which may already start
// a reader. The check images are an empty 16 by 16 list at first; SetCheckboxes fills it.
TFileListView::TFileListView(wxWindow* AParent, wxWindowID AId, const wxPoint& APos, const wxSize& ASize)
    : wxListCtrl(AParent, AId, APos, ASize, wxLC_REPORT | wxLC_VIRTUAL),
      FCheckImages(std::make_unique<wxImageList>(16, 16, true)) {
  // Made at the screen's resolution: stored widths are its pixels already.
  SetPixelsPerInch(ScreenPixelsPerInch());
  Texts = FileListViewEnglishTexts();
  StatusTexts = FileListViewEnglishStatusTexts();
  ColumnGroupCaption = FileListViewColumnGroupNotImplemented;
  // Results of the readers come back on the GUI thread; the application
  // outlives the list, and the readers drop results for a list that is gone.
  FReaders = std::make_unique<TFileListReaders>(*this, [](std::function<void()> AFn) {
    // With the application object already gone there is no queue to post to, and the result is
    // dropped.
    if (wxTheApp) wxTheApp->CallAfter(std::move(AFn));
  });
  FReaders->OnReadingOutDone = [this] {
    if (OnReadingOutDone) OnReadingOutDone(this);
  };
  FReaders->OnReadingOutStatus = [this](const std::vector<TFileListViewReadingOutStatusInfoRec>& AInfos) {
    if (!OnReadingOutStatus || AInfos.empty()) return;
    // Several readers may report together, so their figures are added up: 3 of 10 and 5 of 20
    // become 8 of 30.
    int32_t current = 0, count = 0;
    for (const auto& r : AInfos) {
      current += r.Current;
      count += r.Count;
    }
    // A total of zero is not passed on, so a handler can divide by it to get a percentage.
    if (count > 0) OnReadingOutStatus(this, current, count, AInfos);
  };
  // OnRefresh takes over a changed number of rows and repaints, whereas OnInvalidate repaints with
  // the count as it stands.
  OnRefresh = [this] { SyncItemCount(); };
  OnInvalidate = [this] { Refresh(); };
  // Once the batch is over, so that a search's progress window is gone, and
  // once for the user's action: the batches it ran report before the queued
  // message shows, with every folder they left out.
  OnOutOfMemory = [this](TFileListViewModel*) {
    if (FMemoryMessageQueued) return;
    FMemoryMessageQueued = true;
    CallAfter([this] {
      // Cleared before the message opens, so that a shortage reported while it is on screen queues
      // another one.
      FMemoryMessageQueued = false;
      ShowMessageBox(this, Texts[flvStrError], FileListOutOfMemoryText(Texts, Items.size(), TakeFoldersLeftOut()),
                     mbError);
    });
  };

  Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) {
    ColumnClick(e.GetColumn());
    e.Skip();
  });
  Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
    SelectionChanged(e.GetIndex(), true);
    e.Skip();
  });
  Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& e) {
    SelectionChanged(e.GetIndex(), false);
    e.Skip();
  });
  Bind(wxEVT_LIST_COL_BEGIN_DRAG, [this](wxListEvent& e) {
    // The editor is a window placed at fixed coordinates over its cell; it would stay behind when
    // the column's edge moves. Closing it this way drops the text typed so far.
    CloseCellEditor();
    e.Skip();
  });
  Bind(wxEVT_LIST_BEGIN_DRAG, [this](wxListEvent& e) {
    // Rows can be dragged only while no filter is on, when lines and rows have the same numbers.
    // The selection is noted now, because MouseUp needs the rows as they were when the drag began.
    FDragging = FAllowItemRearranging && !FilterOn();
    if (FDragging) FDragRows = GetSelectedRows();
    e.Skip();
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    // Automatic widths are worked out from the client width, so they have to follow a new size;
    // captions and the set of columns stay.
    if (ColumnAutoSize) UpdateColumns(false, true, false);
  });
  Bind(wxEVT_CONTEXT_MENU, &TFileListView::ContextMenu, this);
  for (const wxEventTypeTag<wxScrollWinEvent>& type :
       {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
        wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
        wxEVT_SCROLLWIN_THUMBRELEASE})
  {
    // the rows scroll in the item area; the list itself gets them too on
    // some toolkits
    for (wxWindow* w : {static_cast<wxWindow*>(this), ItemArea()})
      w->Bind(type, [this](wxScrollWinEvent& e) {
        CloseCellEditor();
        e.Skip();
      });
  }
  // Mouse and key events of the rows arrive at the inner window that draws them, not at the list
  // itself, so the handlers are bound there and get positions relative to it.
  wxWindow* area = ItemArea();
  for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
    area->Bind(type, &TFileListView::MouseDown, this);
  area->Bind(wxEVT_LEFT_DCLICK, &TFileListView::DblClick, this);
  area->Bind(wxEVT_LEFT_UP, &TFileListView::MouseUp, this);
  area->Bind(wxEVT_KEY_DOWN, &TFileListView::KeyDown, this);
  area->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
    CloseCellEditor();
    e.Skip();
  });
  Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
    const int id = e.GetId();
    // Undoes the id arithmetic of BuildStandardPopupMenu: the id less the start of its range is
    // the status index or the menu tag. The second argument tells rows with the status from rows
    // with another one.
    if (id >= kMenuOtherStatus && id < kMenuOtherStatus + 100)
      RemoveFilesWithStatus(id - kMenuOtherStatus, false);
    else if (id >= kMenuWithStatus && id < kMenuWithStatus + 100)
      RemoveFilesWithStatus(id - kMenuWithStatus, true);
    else if (id > kMenuBase && id < kMenuWithStatus)
      PopupMenuItemClick(id - kMenuBase);
    else
      e.Skip();
  });

  FBindings = std::make_unique<TFileListViewBindings>([this](TFileListCommand ACommand) { RunCommand(ACommand); });

  // Called rather than setting the flag, because the setter also makes the icon list and attaches
  // it.
  SetShowFileIcons(true);
  UpdateColumns(true, true, true);
}

TFileListView::~TFileListView() {
  // An open editor is a child window that the base class destroys after this class's members are
  // gone. Losing the focus then would call back into a list that no longer exists as such, so its
  // handlers are taken off first.
  for (wxWindow* editor : {static_cast<wxWindow*>(FEditBox), static_cast<wxWindow*>(FEditCombo)})
    if (editor) {
      editor->Unbind(wxEVT_KILL_FOCUS, &TFileListView::EditorFocusLost, this);
      editor->Unbind(wxEVT_CHAR_HOOK, &TFileListView::EditorKeyDown, this);
    }
  // bound components outlive the list; their clicks reach nothing from now on
  FBindings.reset();
  // the readers go first: nothing they hand back may reach a half-destroyed list
  FReaders.reset();
  // The base classes are still alive after this body; with the hooks empty, nothing they do can
  // reach the parts already released.
  OnRefresh = nullptr;
  OnInvalidate = nullptr;
  OnOutOfMemory = nullptr;
  // The list does not own its image list: both candidates are members here and are freed before
  // the wxListCtrl part, which must not be left pointing at one.
  SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

// The toolkit's header only forward-declares the class of this window, so a static_cast is not
// possible. Editors are made as its children, and cell rectangles are measured from its top left
// corner, below the header.
wxWindow* TFileListView::ItemArea() const { return reinterpret_cast<wxWindow*>(m_mainWin); }

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

void TFileListView::SetAllowItemRearranging(bool AValue) {
  // Switching this off in the middle of a drag cancels it: MouseUp finds FDragging cleared and
  // moves nothing.
  FAllowItemRearranging = AValue;
  if (!AValue) FDragging = false;
}

// The icon list is made at the first use and kept when icons are turned off. While check boxes are
// shown they hold the list's one small image list; the icons then come back through
// SetCheckboxes(false).
void TFileListView::SetShowFileIcons(bool AValue) {
  FShowFileIcons = AValue;
  if (AValue && !FSysIcons) FSysIcons = std::make_unique<TSysIconsImageList>();
  if (!FCheckboxes) SetImageList(AValue ? FSysIcons.get() : nullptr, wxIMAGE_LIST_SMALL);
  Refresh();
}

void TFileListView::SetCheckboxes(bool AValue) {
  if (AValue == FCheckboxes) return;
  FCheckboxes = AValue;
  // OnGetItemImage counts on image 0 for an unchecked and image 1 for a checked row, so images of
  // an earlier call must go before new ones are added.
  FCheckImages->RemoveAll();
  if (AValue) {
    FillCheckBoxImages(*FCheckImages, this);
    SetImageList(FCheckImages.get(), wxIMAGE_LIST_SMALL);
  } else {
    SetImageList(FShowFileIcons ? FSysIcons.get() : nullptr, wxIMAGE_LIST_SMALL);
  }
  Refresh();
}

void TFileListView::SetShowStandardPopUpMenu(bool AValue) { FShowStandardPopUpMenu = AValue; }

void TFileListView::SetColumnAutoSize(bool AValue) {
  if (AValue == ColumnAutoSize) return;
  ColumnAutoSize = AValue;
  UpdateColumns(false, true, false);
}

void TFileListView::SetFileLimit(int32_t ALimit) {
  if (ALimit == FileLimit()) return;
  // The open editor remembers its cell by row number, so it closes before the model may change the
  // rows.
  CloseCellEditor();
  TFileListViewModel::SetFileLimit(ALimit);
}

// The readers hold this switch themselves; there is no copy in the list. Changing it starts or
// stops nothing here, but decides whether the setters below start a reader.
bool TFileListView::UseThreads() const { return FReaders->UseThreads; }
void TFileListView::SetUseThreads(bool AValue) { FReaders->UseThreads = AValue; }

void TFileListView::SetBiDiMode(TBiDiMode AValue) {
  if (AValue == FBiDiMode) return;
  FBiDiMode = AValue;
  ApplyReadingDirection();
  UpdateColumns(false, true, false);
  Refresh();
}

void TFileListView::ApplyReadingDirection() {
  // Header and rows are drawn by the list's own windows, which a mirrored
  // panel above only places, never mirrors inside: they read right to left
  // through the toolkit, which mirrors their drawing, mouse positions and
  // cell editors alike.
  const wxLayoutDirection dir = FBiDiMode == bdRightToLeft ? wxLayout_RightToLeft : wxLayout_LeftToRight;
  if (GetLayoutDirection() != dir) SetLayoutDirection(dir);
  // The child windows are set one by one; the comparison spares those that already read the right
  // way a needless repaint.
  for (wxWindow* w : GetChildren())
    if (w->GetLayoutDirection() != dir) {
      w->SetLayoutDirection(dir);
      w->Refresh();
    }
}

// Turning a kind on starts its reader at once if threads are in use, so rows already listed get
// their values. Turning it off stores the flag and does not stop a reader that is running.
void TFileListView::SetReadOut(TFileListViewReaderKind AKind, bool AValue) {
  if (ReadOut[AKind] == AValue) return;
  ReadOut[AKind] = AValue;
  if (AValue && FReaders->UseThreads) FReaders->StartReader(AKind, true);
}

void TFileListView::SetReadOutVolumeInfo(bool AValue) {
  ReadOut[flvReadVolume] = AValue;
  if (AValue && FReaders->UseThreads) FReaders->StartReader(flvReadVolume, true);
}

void TFileListView::SetReadOutFolderInfo(bool AValue) {
  ReadOutFolderInfo = AValue;
  if (AValue) ReadPendingFolderInfos();
}

// Keeps the switches as they stand at this moment as the base for UpdateReadOutSwitches, so a
// switch that went on merely for a column can go off again with it. Folder information is no
// reader kind and takes the extra last place.
void TFileListView::Loaded() {
  for (int32_t k = 0; k < flvReadKindCount; ++k) ReadOutAsLoaded[k] = ReadOut[k];
  ReadOutAsLoaded[flvReadKindCount] = ReadOutFolderInfo;
}

// A switch ends up on if it was on when Loaded ran or if a visible column needs it. Hiding the
// last column that needs image data thus turns image reading off, unless it was on from the start.
void TFileListView::UpdateReadOutSwitches() {
  bool on[flvReadKindCount + 1];
  for (int32_t k = 0; k <= flvReadKindCount; ++k) on[k] = ReadOutAsLoaded[k];
  for (int32_t i : VisibleColumns) {
    if (i < 0 || i >= static_cast<int32_t>(ColumnInfos().size())) continue;
    const uint32_t needs = FileListViewColumnNeeds(ColumnInfos()[i].ColumnType);
    // Bit k of the mask stands for reader kind k, and the bit after the last kind for folder
    // information, matching the array's extra place.
    for (int32_t k = 0; k <= flvReadKindCount; ++k)
      if (needs & (1u << k)) on[k] = true;
  }
  SetReadOutAttributes(on[flvReadAttributes]);
  SetReadOutTextInfo(on[flvReadText]);
  SetReadOutImageInfo(on[flvReadImage]);
  SetReadOutAudioInfo(on[flvReadAudio]);
  SetReadOutVideoInfo(on[flvReadVideo]);
  SetReadOutDocumentInfo(on[flvReadDocument]);
  SetReadOutFolderInfo(on[flvReadKindCount]);
  SetReadOutCheckSums(on[flvReadCheckSums]);
  SetReadOutVolumeInfo(on[flvReadVolume]);
}

void TFileListView::ReadPendingFolderInfos() {
  // Counted by the readers: a large subtree never holds up the window.
  if (FReaders && !Items.empty()) FReaders->StartFolderInfo();
}

// ---------------------------------------------------------------------------
// Columns
// ---------------------------------------------------------------------------

void TFileListView::UpdateColumns(bool ACaptions, bool AWidths, bool AStructure) {
  // A call made while the lock is set is dropped here and not remembered, so the columns need
  // another call once it is lifted.
  if (ColumnsLock) return;
  CloseCellEditor();
  const auto& infos = ColumnInfos();
  const int32_t visible = static_cast<int32_t>(VisibleColumns.size());
  auto info = [&](int32_t i) -> const TFileListViewColumnInfo& { return infos[VisibleColumns[i]]; };
  if (AStructure) {
    while (GetColumnCount() > visible) DeleteColumn(GetColumnCount() - 1);
    // Only the number of columns is matched: surplus ones go from the end, missing ones are
    // appended. From five to three, columns 4 and 3 are deleted; those that stay get their new
    // captions, alignment and widths further down.
    for (int32_t i = GetColumnCount(); i < visible; ++i)
      AppendColumn(wxString::FromUTF8(info(i).Caption), ColumnFormat(info(i).Alignment), info(i).Width);
  }
  // the toolkit may make the header anew with the columns
  if (AStructure) ApplyReadingDirection();
  // Without AStructure the toolkit may still have fewer columns than the model shows, so the loops
  // stop at the smaller number.
  const int32_t shown = std::min<int32_t>(visible, GetColumnCount());
  // A column at its designed width holds its caption: the width comes from
  // 96 dpi, the caption from the font, and the header's padding from the
  // theme, which the text resolution does not scale.
  if (ACaptions || AStructure) {
    // Measured once for the whole loop, as it builds a tree view. A caption that needed more room
    // turns on the width step as well, even if the caller did not ask for it.
    const int room = HeaderCaptionRoom();
    for (int32_t i = 0; i < shown; ++i)
      if (WidenDesignedWidth(VisibleColumns[i], GetTextExtent(wxString::FromUTF8(info(i).Caption)).x + room))
        AWidths = true;
  }
  std::vector<int32_t> autoWidths;
  // Taken after the widening above, so that the shares start from the widened columns.
  if (AWidths && ColumnAutoSize) autoWidths = AutoSizeWidths(GetClientSize().x);
  for (int32_t i = 0; i < shown; ++i) {
    if (ACaptions || AStructure) {
      wxListItem column;
      column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
      // The mask covers text and alignment together, so both are read first; otherwise SetColumn
      // would overwrite the one that is not being changed with an empty value.
      GetColumn(i, column);
      if (ACaptions) column.SetText(wxString::FromUTF8(info(i).Caption));
      if (AStructure) column.SetAlign(ColumnFormat(info(i).Alignment));
      SetColumn(i, column);
    }
    if (AWidths) {
      if (!ColumnAutoSize)
        SetColumnWidth(i, info(i).Width);
      else if (i < static_cast<int32_t>(autoWidths.size()))
        SetColumnWidth(i, autoWidths[i]);
    }
  }
  Refresh();
  if (ReadOut[flvReadCheckSums] && FReaders && FReaders->UseThreads)
    FReaders->StartReader(flvReadCheckSums, true);
}

void TFileListView::SetVisibleColumns(std::initializer_list<TFileListViewColumnType> ATypes) {
  TFileListViewModel::SetVisibleColumns(ATypes);
  UpdateColumns(true, true, true);
}

void TFileListView::ApplyColumnArrangement(const TFileListViewColumnVisInfoArray& AArrangement, bool AUpdateColumns,
                                           bool AUpdateReadOut) {
  // The model goes first, since both steps below read the visible columns it sets.
  TFileListViewModel::ApplyColumnArrangement(AArrangement);
  if (AUpdateColumns) UpdateColumns(true, true, true);
  if (AUpdateReadOut) UpdateReadOutSwitches();
}

// ---------------------------------------------------------------------------
// What the toolkit asks for
// ---------------------------------------------------------------------------

void TFileListView::SyncItemCount() {
  if (FInFetch > 0) {
    // Changing the count while the toolkit walks its lines would pull them
    // from under it; the new count follows the paint.
    if (!FCountPending) {
      // One queued call is enough for many changes, because the count is read when it runs. The
      // flag is cleared before the retry, so that it can queue itself again if a request is still
      // running.
      FCountPending = true;
      CallAfter([this] {
        FCountPending = false;
        SyncItemCount();
      });
    }
    return;
  }
  const long count = ViewCount();
  // Setting the count is left out when it is the same, which keeps an open editor; the repaint
  // below still happens, as the rows may hold other data.
  if (count != wxListCtrl::GetItemCount()) {
    CloseCellEditor();
    SetItemCount(count);
  }
  Refresh();
}

wxString TFileListView::OnGetItemText(long AItem, long AColumn) const {
  FetchScope scope(FInFetch);
  // The toolkit counts lines of the filtered view. A line with no row, or a column the model no
  // longer shows, gets an empty text.
  const int32_t r = RowAtPosition(static_cast<int32_t>(AItem));
  if (r < 0 || AColumn < 0 || AColumn >= static_cast<long>(VisibleColumns.size())) return {};
  const int32_t infoIndex = VisibleColumns[AColumn];
  return wxString::FromUTF8(CellText(r, infoIndex, AColumn > 0));
}

int TFileListView::OnGetItemImage(long AItem) const {
  const int32_t r = RowAtPosition(static_cast<int32_t>(AItem));
  if (r < 0) return -1;
  // The request comes through a const method, yet the icon found is kept in the row, so that
  // repainting does not ask the theme again.
  auto& row = const_cast<TFileListViewItem&>(Items[r]);
  if (FCheckboxes) return row.Checked ? 1 : 0;
  if (!FShowFileIcons || !FSysIcons) return -1;
  // -1: not looked up yet; -2: the theme has none
  if (row.IconIndex == -1) {
    const int32_t i =
        row.IsFolder ? FSysIcons->GetFolderIconIndex() : FSysIcons->GetFileIconIndex(row.FileName);
    row.IconIndex = i < 0 ? -2 : i;
  }
  // The mark for a missing icon is for the row's own use; the toolkit knows -1 as no image.
  return row.IconIndex < 0 ? -1 : row.IconIndex;
}

int TFileListView::OnGetItemColumnImage(long AItem, long AColumn) const {
  return AColumn == 0 ? OnGetItemImage(AItem) : -1;
}

// ---------------------------------------------------------------------------
// Rows and selection
// ---------------------------------------------------------------------------

long TFileListView::LineOfRow(int32_t ARow) const {
  if (ARow < 0 || ARow >= static_cast<int32_t>(Items.size())) return -1;
  if (!FilterOn()) return ARow;
  const auto it = std::lower_bound(FilteredIndices.begin(), FilteredIndices.end(), ARow);
  return it != FilteredIndices.end() && *it == ARow ? it - FilteredIndices.begin() : -1;
}

// Returns row numbers of Items in ascending order, not toolkit lines, so with a filter on the two
// differ.
TIntArray TFileListView::GetSelectedRows() const {
  TIntArray rows;
  for (long line = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); line != -1;
       line = GetNextItem(line, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
    const int32_t r = RowAtPosition(static_cast<int32_t>(line));
    if (r >= 0) rows.push_back(r);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

int32_t TFileListView::SelectedCount() const { return GetSelectedItemCount(); }

void TFileListView::SelectAll() {
  if (wxListCtrl::GetItemCount() > 0 && !HasFlag(wxLC_SINGLE_SEL))
    SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);  // -1: every line
}

void TFileListView::ClearSelection() {
  // The focus mark goes as well, which leaves the list without a current row; MouseDown has to
  // allow for that.
  if (wxListCtrl::GetItemCount() > 0) SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void TFileListView::SelectionChanged(long ALine, bool ASelected) {
  if (!OnSelectFileListItem) return;
  const int32_t r = RowAtPosition(static_cast<int32_t>(ALine));
  if (r < 0) return;
  OnSelectFileListItem(this, ALine, ASelected, r, Items[r].ID, Items[r].FilePath);
}

void TFileListView::ColumnClick(int32_t AColumn) {
  CloseCellEditor();
  const long focused = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
  // Comes before the checks, so a click on a header that cannot be sorted also clears the current
  // row.
  if (focused != -1) SetItemState(focused, 0, wxLIST_STATE_FOCUSED);
  TFileListViewColumnType type;
  int32_t id;
  if (!GetVisibleColumn(AColumn, type, id) || type == flvColNone || !AllowSortingColumnHeaders) return;
  // one order flag for all headers: each click flips it
  const TSortingOrderType order = FSortAscendingNext ? soAscending : soDescending;
  FSortAscendingNext = !FSortAscendingNext;
  // The toolkit keeps the selection by line. Sorting puts other rows on those lines, which would
  // then appear selected.
  ClearSelection();
  SortList(type, order, id);
}

// ---------------------------------------------------------------------------
// Popup menu
// ---------------------------------------------------------------------------

TFileListViewPopupState TFileListView::PopupState() const {
  TFileListViewPopupState s;
  s.Rows = static_cast<int32_t>(Items.size());
  s.Selected = SelectedCount();
  s.StatusShown = IsColumnTypeVisible(flvColStatus);
  s.ShowOpenFile = ShowPopUpMenuOpenFile;
  s.ShowFileAddingOptions = ShowPopUpMenuFileAddingOptions;
  s.ShowRemoveBinaryFiles = ShowPopUpMenuRemoveBinaryFiles;
  s.AllowExport = AllowFileListExport;
  s.AllowImport = AllowFileListImport;
  s.AllowColumnCustomization = AllowColumnCustomization;
  // The rows are asked about binary files only if that entry is wanted at all.
  s.AnyBinary = s.ShowRemoveBinaryFiles && HasBinaryFiles();
  return s;
}

// Gives the caller a new menu to own, or null while the standard menu is switched off. The layout
// and visibility arrays run in parallel, one place for each entry, separators included.
std::unique_ptr<wxMenu> TFileListView::BuildStandardPopupMenu() {
  if (!FShowStandardPopUpMenu) return nullptr;
  const TFileListViewPopupState state = PopupState();
  const std::vector<int32_t> layout = FileListViewPopupLayout(PopUpCustomItems);
  const std::vector<bool> visible = FileListViewPopupVisibility(layout, state, PopUpCustomItems);
  // status entries used by some row (only looked at while the column shows)
  std::vector<bool> used(StatusTexts.size(), false);
  if (state.Rows > 0 && state.StatusShown)
    for (const auto& it : Items)
      if (it.Status >= 0 && it.Status < static_cast<int32_t>(used.size())) used[it.Status] = true;
  auto menu = std::make_unique<wxMenu>();
  for (size_t i = 0; i < layout.size(); ++i) {
    if (!visible[i]) continue;
    const int32_t tag = layout[i];
    if (tag == flvPopSeparator) {
      menu->AppendSeparator();
      continue;
    }
    // Tags from flvPopCustomBase upwards are positions in PopUpCustomItems: the base plus 2 is the
    // third custom entry.
    std::string caption = tag >= flvPopCustomBase ? PopUpCustomItems[tag - flvPopCustomBase].Caption
                                                  : FileListViewPopupCaption(tag, Texts);
    if (tag == flvPopRemoveWithStatus || tag == flvPopRemoveWithOtherStatus) {
      // Made with a bare new because AppendSubMenu hands it to the parent menu, which deletes it.
      auto* sub = new wxMenu;
      const int base = tag == flvPopRemoveWithStatus ? kMenuWithStatus : kMenuOtherStatus;
      for (size_t k = 0; k < StatusTexts.size(); ++k)
        if (used[k]) sub->Append(base + static_cast<int>(k), wxString::FromUTF8(StatusTexts[k]));
      menu->AppendSubMenu(sub, wxString::FromUTF8(caption));
      continue;
    }
    menu->Append(kMenuBase + tag, wxString::FromUTF8(caption));
  }
  // The texts carry no access keys: chosen here, as for the other menus.
  SetMenuAccessKeys(menu.get());
  return menu;
}

void TFileListView::RecaptionPopupMenu() {
  // The menu is built from the current texts each time it opens.
}

void TFileListView::ShowPopupMenuAt(const wxPoint& APos) {
  std::unique_ptr<wxMenu> menu = BuildStandardPopupMenu();
  if (!menu || menu->GetMenuItemCount() == 0) return;
  SetMenuReadingDirection(menu.get(), FBiDiMode == bdRightToLeft);
  CloseCellEditor();
  // GTK drops a close request for every window of the group that holds an
  // open menu's grab. The menu takes its grab in a group of its own, so the
  // list's window still closes while it is shown; that close ends the menu
  // first, so the window goes after the menu's loop.
  GtkWidget* popup = gtk_widget_get_toplevel(menu->m_menu);
  if (GTK_IS_WINDOW(popup)) {
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(popup));
    // The popup window keeps a reference of its own to the group it was added to, so the group
    // lives on until that window goes.
    g_object_unref(group);
  }
  // A close run at idle time (a CallAfter) destroys the window, and the
  // list with it, before the menu's loop returns here.
  wxWeakRef<wxWindow> window(wxGetTopLevelParent(this));
  if (window) window->Bind(wxEVT_CLOSE_WINDOW, &TFileListView::WindowClosing, this);
  FShownMenu = menu.get();
  PopupMenu(menu.get(), APos);
  // A null reference means that the window and this list were destroyed during the menu's loop. No
  // member may be touched from here on; the menu is a local and is still freed.
  if (!window) return;
  FShownMenu = nullptr;
  window->Unbind(wxEVT_CLOSE_WINDOW, &TFileListView::WindowClosing, this);
}

// Bound to the top-level window only while a menu is shown. Skipping the event lets the close go
// on; cancelling the menu ends the loop in ShowPopupMenuAt.
void TFileListView::WindowClosing(wxCloseEvent& AEvent) {
  AEvent.Skip();
  if (FShownMenu) gtk_menu_shell_cancel(GTK_MENU_SHELL(FShownMenu->m_menu));
}

void TFileListView::ContextMenu(wxContextMenuEvent& AEvent) {
  if (!FShowStandardPopUpMenu) {
    AEvent.Skip();
    return;
  }
  // One menu per click or key: GTK tells the input event being handled.
  const uint32_t time = gtk_get_current_event_time();
  // GDK_CURRENT_TIME means that no input event is being handled, so such requests are not taken
  // for repeats of one another.
  if (time != GDK_CURRENT_TIME && time == FMenuInputTime) return;
  FMenuInputTime = time;
  // A click opens the menu at the pointer, placed by GTK for the menu's
  // reading direction. The click's place is not taken back into the list's
  // coordinates: for a right-to-left window the toolkit's ScreenToClient
  // counts the window's screen offset twice. A key opens it at the corner.
  ShowPopupMenuAt(AEvent.GetPosition() == wxDefaultPosition ? wxPoint(0, 0) : wxDefaultPosition);
}

void TFileListView::PopupMenuItemClick(int32_t ATag) {
  switch (ATag) {
    case flvPopOpen: OpenSelected(); return;
    case flvPopOpenFolder: OpenContainingFolders(); return;
    case flvPopRemoveAll: RemoveAll(); return;
    case flvPopRemoveSelected: RemoveSelected(); return;
    case flvPopRemoveNotSelected: RemoveNotSelected(); return;
    case flvPopRemoveBinary: RemoveBinaryFiles(); return;
    case flvPopRemoveNonexistent: RemoveNonexistentFiles(); return;
    case flvPopCopyFiles: CopySelectedFilesToClipboard(); return;
    case flvPopCopyPaths: CopyFilePathsToClipboard(); return;
    case flvPopFileProperties: ShowSelectedFileProperties(); return;
    case flvPopListProperties: ShowListProperties(); return;
    case flvPopAddFiles: ShowAddFilesDialog(); return;
    case flvPopSearchFolder: ShowSearchFolderDialog(true); return;
    case flvPopExport: ExportFileList(); return;
    case flvPopImport: ImportFileList(); return;
    case flvPopFilter: ShowFilterDialog(); return;
    case flvPopColumns: ShowColumnsDialog(); return;
    default: break;
  }
  // A standard tag without a case above gives a negative number and is ignored.
  const int32_t i = ATag - flvPopCustomBase;
  if (i < 0 || i >= static_cast<int32_t>(PopUpCustomItems.size()) || !OnPopUpClick) return;
  const long line = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  const int32_t r = RowAtPosition(static_cast<int32_t>(line));
  // The handler gets the first selected row. With nothing selected it is still called, with -1 for
  // line and row, 0 for the ID and an empty path.
  if (line != -1 && r >= 0)
    OnPopUpClick(this, PopUpCustomItems[i].ID, line, r, Items[r].ID, Items[r].FilePath);
  else
    OnPopUpClick(this, PopUpCustomItems[i].ID, -1, -1, 0, std::string());
}

// ---------------------------------------------------------------------------
// Mouse and keys on the list
// ---------------------------------------------------------------------------

void TFileListView::MouseDown(wxMouseEvent& AEvent) {
  AEvent.Skip();
  if (FEditing) {
    // A click takes the focus from the editor, which commits on losing it;
    // then the editor closes.
    wxWindow* focus = wxWindow::FindFocus();
    wxWindow* editor = FEditBox ? static_cast<wxWindow*>(FEditBox) : FEditCombo;
    // Commits only if the focus is still inside the editor; closing by itself would throw the text
    // away.
    if (editor && focus && (focus == editor || editor->IsDescendant(focus))) CellEditDone();
    CloseCellEditor();
  }
  int flags = 0;
  const long line = HitTest(AEvent.GetPosition(), flags);
  // With no current row (a header click clears it) the toolkit's list opens
  // a menu of its own for a right-click on a row, before the row is chosen,
  // and the usual one after it; the row clicked becomes current first, so
  // the one menu opens for it.
  if (AEvent.RightDown() && line >= 0 && GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED) < 0)
    SetItemState(line, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
  // The check images are 16 pixels wide, so a click left of x = 18 counts as one on the box, and
  // the rest of the row is plain selection.
  if (!FCheckboxes || AEvent.GetX() >= 18) return;
  const int32_t r = RowAtPosition(static_cast<int32_t>(line));
  if (r < 0) return;
  Items[r].Checked = !Items[r].Checked;
  if (OnCheckItem) OnCheckItem(this, line, Items[r].Checked, r, Items[r].ID, Items[r].FilePath);
  RefreshItem(line);
}

void TFileListView::MouseUp(wxMouseEvent& AEvent) {
  AEvent.Skip();
  if (!FDragging) return;
  FDragging = false;
  // Moving leaves the member in an unspecified state, hence the clear that follows. From here the
  // local copy is the one list of dragged rows.
  const TIntArray rows = std::move(FDragRows);
  FDragRows.clear();
  if (!wxRect(ItemArea()->GetClientSize()).Contains(AEvent.GetPosition()) || rows.empty()) return;
  int flags = 0;
  const long line = HitTest(AEvent.GetPosition(), flags);
  // A release below the last line means the end of the list, one past the last row.
  const int32_t target = line < 0 ? static_cast<int32_t>(Items.size()) : RowAtPosition(static_cast<int32_t>(line));
  std::unordered_set<std::string> moved;
  // Remembered by path, because MoveRows gives the rows new numbers.
  for (int32_t r : rows) moved.insert(Items[r].FilePath);
  if (!MoveRows(rows, target)) return;
  // the moved rows stay selected at their new places
  ClearSelection();
  for (int32_t r = 0; r < static_cast<int32_t>(Items.size()); ++r)
    if (moved.count(Items[r].FilePath)) {
      const long l = LineOfRow(r);
      if (l >= 0) SetItemState(l, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
  Refresh();
}

void TFileListView::DblClick(wxMouseEvent& AEvent) {
  AEvent.Skip();
  CloseCellEditor();
  const TFileListViewCellInfo cell = GetCellInfoAt(AEvent.GetX(), AEvent.GetY());
  const bool edit = cell.EditType != flvEditNone && HasLine(cell);
  // Row and column are copied and the cell is looked up again when the call runs, since rows may
  // have changed by then; CellOf returns a cleared cell if it is gone, and StartCellEdit ignores
  // that.
  if (edit) {
    // after the toolkit's own handling, which takes the focus to the list
    CallAfter([this, row = cell.ItemIndex, column = cell.ColumnIndex] { StartCellEdit(CellOf(row, column)); });
  }
  const long line = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  const int32_t r = RowAtPosition(static_cast<int32_t>(line));
  if (line == -1 || r < 0) return;
  // Opening the file gives way to editing when the double-clicked cell can be edited. The
  // error_code form does not throw: a path that cannot be examined counts as missing.
  if (!edit && OpenFileOnDoubleClick) {
    std::error_code ec;
    if (std::filesystem::exists(Items[r].FilePath, ec)) OpenFileWithDefaultApp(Items[r].FilePath);
  }
  if (OnDblClickItem) OnDblClickItem(this, line, r, Items[r].ID, Items[r].FilePath);
}

void TFileListView::KeyDown(wxKeyEvent& AEvent) {
  const int key = AEvent.GetKeyCode();
  const int mods = AEvent.GetModifiers();
  if (key == 'A' && (mods == wxMOD_CONTROL || mods == wxMOD_META)) {
    SelectAll();
    return;
  }
  if ((key == WXK_DELETE || key == WXK_NUMPAD_DELETE) && AllowDelKey) {
    // Shift keeps the selection and removes the rest, Ctrl empties the list, and other modifiers
    // act like the plain key. The event is not skipped, so the toolkit does not handle the key as
    // well.
    if (mods == wxMOD_SHIFT)
      RemoveNotSelected();
    else if (mods == wxMOD_CONTROL)
      RemoveAll();
    else
      RemoveSelected();
    return;
  }
  AEvent.Skip();
}

// ---------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------

bool TFileListView::HasLine(const TFileListViewCellInfo& ACell) const {
  // An InfoIndex below zero marks a cell description that holds no cell; a row hidden by the
  // filter has no line either.
  return ACell.InfoIndex >= 0 && LineOfRow(ACell.ItemIndex) >= 0;
}

// Reads the cell afresh from the model. If it does not exist or its row is not shown, the result
// is cleared, so callers need only test it with HasLine or pass it on.
TFileListViewCellInfo TFileListView::CellOf(int32_t AItemIndex, int32_t AColumnIndex) const {
  TFileListViewCellInfo cell;
  if (!GetCellInfo(cell, AItemIndex, AColumnIndex) || !HasLine(cell)) ClearCellInfo(cell);
  return cell;
}

TFileListViewCellInfo TFileListView::GetCellInfoAt(int AX, int AY) const {
  int flags = 0;
  const long line = HitTest(wxPoint(AX, AY), flags);
  const int32_t r = RowAtPosition(static_cast<int32_t>(line));
  TFileListViewCellInfo cell;
  if (r < 0) return cell;
  const int scrolled = std::max(0, CalcUnscrolledPosition(wxPoint(AX, AY)).x - AX);
  // Adds up the column widths from the scrolled left edge until one passes the point. Scrolled by
  // 50 with widths 100 and 80, x = 60 lies beyond the first edge at 50 and before the second at
  // 130, so it is column 1.
  int right = -scrolled;
  for (int c = 0; c < GetColumnCount(); ++c) {
    right += GetColumnWidth(c);
    if (right > AX) return CellOf(r, c);
  }
  return cell;
}

wxRect TFileListView::GetCellRect(int32_t AItemIndex, int32_t AColumnIndex) const {
  const long line = LineOfRow(AItemIndex);
  wxRect rect;
  if (line < 0 || line >= wxListCtrl::GetItemCount() || AColumnIndex < 0 || AColumnIndex >= GetColumnCount())
    return rect;
  // The bounds of an item span its whole line, so for the first column the left edge and the width
  // are set from the scroll position and the column.
  if (AColumnIndex == 0) {
    const int scrolled = std::max(0, CalcUnscrolledPosition(wxPoint(0, 0)).x);
    GetItemRect(line, rect, wxLIST_RECT_BOUNDS);
    rect.x = -scrolled;
    rect.width = GetColumnWidth(0);
  } else {
    GetSubItemRect(line, AColumnIndex, rect, wxLIST_RECT_BOUNDS);
  }
  // the toolkit counts from the top of the header
  rect.y -= ItemArea()->GetPosition().y;
  return rect;
}

std::string TFileListView::GetEditItemText(int32_t AItemIndex, int32_t AInfoIndex) const {
  if (AInfoIndex >= 0 && AInfoIndex < static_cast<int32_t>(ColumnInfos().size())) {
    const auto& items = ColumnInfos()[AInfoIndex].EditItems;
    if (AItemIndex >= 0 && AItemIndex < static_cast<int32_t>(items.size())) return items[AItemIndex];
  }
  // A number with no entry in the list is shown as itself: with the choices Low and High, 1 gives
  // "High" and 7 gives "7".
  return std::to_string(AItemIndex);
}

int32_t TFileListView::GetEditItemIndex(const std::string& AText, int32_t AInfoIndex) const {
  if (AInfoIndex < 0 || AInfoIndex >= static_cast<int32_t>(ColumnInfos().size())) return -1;
  const auto& items = ColumnInfos()[AInfoIndex].EditItems;
  const auto it = std::find(items.begin(), items.end(), AText);
  // The reverse of GetEditItemText for texts in the list; a text that is not there gives -1, and
  // of two equal choices the first counts.
  return it == items.end() ? -1 : static_cast<int32_t>(it - items.begin());
}

// Only custom text and custom number columns can be written; others return false and leave the row
// alone. For these two, the id is the position in the row's own value array.
bool TFileListView::SetCellValue(int32_t AIndex, int32_t AColumnIndex, const std::string& AValue) {
  TFileListViewColumnType type;
  int32_t id;
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(Items.size()) || !GetVisibleColumn(AColumnIndex, type, id) ||
      id < 0)
    return false;
  auto& row = Items[AIndex];
  if (type == flvColCustomStr) {
    // Rows hold only as many values as were set. Writing id 3 into a row with one value grows the
    // array to four, with the places between left empty.
    if (id >= static_cast<int32_t>(row.CustomStrValues.size())) row.CustomStrValues.resize(id + 1);
    row.CustomStrValues[id] = AValue;
    return true;
  }
  if (type == flvColCustomInt) {
    int32_t v;
    if (!ReadInt32(AValue, v)) return false;
    if (id >= static_cast<int32_t>(row.CustomIntValues.size())) row.CustomIntValues.resize(id + 1);
    row.CustomIntValues[id] = v;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Cell editing
// ---------------------------------------------------------------------------

namespace {
bool IsOptionColumn(const TFileListViewCellInfo& c) {
  // Such a column stores the number of a choice and shows its text, so the editing code has to
  // translate both ways.
  return (c.ColumnType == flvColCustomStr || c.ColumnType == flvColCustomInt) && c.FormatType == flvFormatShowOption;
}
}  // namespace

void TFileListView::StartCellEdit(const TFileListViewCellInfo& ACell) {
  if (ACell.EditType == flvEditNone || !HasLine(ACell)) return;
  // Clears FCellInfo, so ACell must not refer to that member; the callers pass fresh results of
  // CellOf.
  CloseCellEditor();
  std::string value = GetCellText(ACell.ItemIndex, ACell.ColumnIndex);
  bool canChange = true, showEditInput = true;
  // The handler can replace the value, refuse the edit or take the input on itself by turning
  // showEditInput off.
  if (OnCellChangeInit) OnCellChangeInit(this, ACell, ACell.ItemIndex, ACell.ID, value, canChange, showEditInput);
  if (value == kFileListNoValue || !canChange) return;
  if (!showEditInput) {
    // Without an input box the handler's value is stored directly. If it equals the present text
    // there is nothing to change, and no further handler is called.
    if (value == ACell.Text) return;
    if (OnCellChange) OnCellChange(this, ACell, ACell.ItemIndex, ACell.ID, ACell.Text, value, canChange);
    if (!canChange) return;
    SetCellValue(ACell.ItemIndex, ACell.ColumnIndex, value);
    Refresh();
    if (OnCellChangeDone) OnCellChangeDone(this);
    return;
  }
  std::string text = value;
  if (IsOptionColumn(ACell)) {
    int32_t n;
    text = GetEditItemText(ReadInt32(value, n) ? n : -1, ACell.InfoIndex);
  }
  // Scrolling comes before the rectangle is measured, or the editor would be placed where the cell
  // used to be.
  EnsureVisible(LineOfRow(ACell.ItemIndex));
  wxWindow* area = ItemArea();
  const wxRect rect = GetCellRect(ACell.ItemIndex, ACell.ColumnIndex);
  const auto& info = ColumnInfos()[ACell.InfoIndex];
  wxWindow* editor;
  if (ACell.EditType == flvEditText) {
    long style = wxTE_PROCESS_ENTER;
    if (info.Alignment == taRightJustify) style |= wxTE_RIGHT;
    if (info.Alignment == taCenter) style |= wxTE_CENTER;
    FEditBox = new wxTextCtrl(area, wxID_ANY, wxString::FromUTF8(text), rect.GetPosition(), wxDefaultSize, style);
    editor = FEditBox;
  } else {
    wxArrayString choices;
    for (const std::string& item : info.EditItems) choices.Add(wxString::FromUTF8(item));
    // a stored choice outside the list is shown as its number, which a
    // read-only box cannot show
    const bool listOnly = ACell.EditType == flvEditDropDownList && choices.Index(wxString::FromUTF8(text)) != wxNOT_FOUND;
    FEditCombo = new wxComboBox(area, wxID_ANY, wxString(), rect.GetPosition(), wxDefaultSize, choices,
                                listOnly ? wxCB_READONLY : wxCB_DROPDOWN);
    OpenAtCurrentLine(FEditCombo);
    // The second argument asks for a case-sensitive match, so choices that differ only in case are
    // told apart.
    const int index = FEditCombo->FindString(wxString::FromUTF8(text), true);
    if (index != wxNOT_FOUND)
      FEditCombo->SetSelection(index);
    else if (!listOnly)
      FEditCombo->SetValue(wxString::FromUTF8(text));
    editor = FEditCombo;
  }
  // GTK will not draw an entry lower than its natural height: keep that
  // height and centre it on the cell.
  const int height = std::max(rect.height, editor->GetBestSize().y);
  editor->SetSize(rect.x, rect.y + (rect.height - height) / 2, rect.width, height);
  editor->Bind(wxEVT_KILL_FOCUS, &TFileListView::EditorFocusLost, this);
  editor->Bind(wxEVT_CHAR_HOOK, &TFileListView::EditorKeyDown, this);
  // The state is complete before the focus moves, because the editor's handlers work from
  // FCellInfo and FEditing.
  FCellInfo = ACell;
  FEditing = true;
  editor->SetFocus();
}

// Stores the editor's text in the row but leaves the editor open; callers follow it with
// CloseCellEditor. Calling it with no editor open does nothing.
void TFileListView::CellEditDone() {
  if (!FEditing) return;
  // Stands for no usable input, and stays so if no matching editor exists, in which case nothing
  // is stored.
  std::string newText = kFileListNoValue;
  const std::string oldText = FCellInfo.Text;
  bool canChange = true;
  if (FCellInfo.EditType == flvEditText && FEditBox) newText = FEditBox->GetValue().utf8_string();
  if ((FCellInfo.EditType == flvEditDropDown || FCellInfo.EditType == flvEditDropDownList) && FEditCombo)
    newText = FEditCombo->GetValue().utf8_string();
  if (IsOptionColumn(FCellInfo)) {
    const int32_t i = GetEditItemIndex(newText, FCellInfo.InfoIndex);
    // Back from the choice's text to its number: with Low and High, "High" is stored as "1". A
    // typed text outside the list is not stored.
    newText = i < 0 ? kFileListNoValue : std::to_string(i);
  }
  // the handlers may close the editor; work on a copy of the cell
  const TFileListViewCellInfo cell = FCellInfo;
  if (newText != kFileListNoValue && newText != oldText) {
    if (OnCellChange) OnCellChange(this, cell, cell.ItemIndex, cell.ID, oldText, newText, canChange);
    if (canChange) SetCellValue(cell.ItemIndex, cell.ColumnIndex, newText);
  }
  // Reached after an unchanged text as well, so this handler tells that editing ended, not that a
  // value is new; a refusal in OnCellChange suppresses it.
  if (canChange && OnCellChangeDone) OnCellChangeDone(this);
}

// Closes without storing, so whoever wants to keep the text calls CellEditDone first. The test of
// FEditing makes repeated calls harmless, which the many handlers calling it rely on.
void TFileListView::CloseCellEditor() {
  if (!FEditing) return;
  if (FEditBox) DetachEditor(FEditBox);
  if (FEditCombo) DetachEditor(FEditCombo);
  FEditBox = nullptr;
  FEditCombo = nullptr;
  ClearCellInfo(FCellInfo);
  FEditing = false;
  Refresh();
}

void TFileListView::DetachEditor(wxWindow* AEditor) {
  // Taking the editor away can make it lose the focus; with the handlers still bound, that would
  // commit a text that is being dropped.
  AEditor->Unbind(wxEVT_KILL_FOCUS, &TFileListView::EditorFocusLost, this);
  AEditor->Unbind(wxEVT_CHAR_HOOK, &TFileListView::EditorKeyDown, this);
  FRetiredEditors.Retire(*this, AEditor, ItemArea());
}

void TFileListView::EditorFocusLost(wxFocusEvent& AEvent) {
  AEvent.Skip();
  wxWindow* to = AEvent.GetWindow();
  // the drop-down of a combo box takes the focus within the editor
  if (FEditCombo && to && (to == FEditCombo || FEditCombo->IsDescendant(to))) return;
  // This order matters: closing clears FCellInfo and the editor pointers that the commit reads. A
  // focus that goes to no window of this program (a null pointer) commits too.
  CellEditDone();
  CloseCellEditor();
}

void TFileListView::EditorKeyDown(wxKeyEvent& AEvent) {
  switch (AEvent.GetKeyCode()) {
    // Escape drops the text, as closing does not store it. The keys handled here are not skipped,
    // so neither the edit control nor the dialog's own navigation acts on them.
    case WXK_ESCAPE: CloseCellEditor(); return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: EditorEnter(); return;
    case WXK_TAB: EditorTab(AEvent.ShiftDown()); return;
    default: AEvent.Skip();
  }
}

void TFileListView::EditorEnter() {
  TFileListViewCellInfo below;
  // Looked up before the commit and the close, which clears FCellInfo.
  GetCellInfoBelow(below, FCellInfo);
  CellEditDone();
  CloseCellEditor();
  const long line = LineOfRow(below.ItemIndex);
  if (below.InfoIndex < 0 || line < 0) return;
  const long last = wxListCtrl::GetItemCount() - 1;
  EnsureVisible(std::min(line + 1, last));
  StartCellEdit(CellOf(below.ItemIndex, below.ColumnIndex));
}

void TFileListView::EditorTab(bool ABackwards) {
  // Walks along the row until it meets a cell that can be edited or leaves the row, where HasLine
  // fails and ends the loop. The caller tells the two apart with HasLine.
  auto step = [&](TFileListViewCellInfo c) {
    TFileListViewCellInfo next;
    do {
      if (ABackwards) GetCellInfoLeft(next, c);
      else GetCellInfoRight(next, c);
      c = next;
    } while (HasLine(c) && c.EditType == flvEditNone);
    return c;
  };
  TFileListViewCellInfo cell = step(FCellInfo);
  // Kept aside because closing the editor clears FCellInfo, and the row is still needed to find
  // its neighbour.
  const int32_t row = FCellInfo.ItemIndex;
  CellEditDone();
  CloseCellEditor();
  if (!HasLine(cell)) {
    // only the one neighbouring row is tried
    const int32_t next = row + (ABackwards ? -1 : 1);
    ClearCellInfo(cell);
    // Past the first or last row editing simply ends. A neighbour hidden by the filter has no line
    // and ends it too.
    if (next >= 0 && next < static_cast<int32_t>(Items.size())) {
      if (ABackwards) GetLastCellInfoOfRow(cell, next);
      else GetFirstCellInfoOfRow(cell, next);
      // The cell at the row's edge may itself be read-only. Tab from the last editable cell of row
      // 4 goes to row 5, passes a read-only first column and stops at the next editable one.
      if (HasLine(cell) && cell.EditType == flvEditNone) cell = step(cell);
    }
  }
  // Read again through CellOf, because the cell was found before the commit, whose handlers may
  // have changed its text or its row.
  if (HasLine(cell)) StartCellEdit(CellOf(cell.ItemIndex, cell.ColumnIndex));
}
