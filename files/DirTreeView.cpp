/*
 * Shows folders as a tree whose nodes hold only a name; a node's full path is put together from
 * its ancestors' names and FRoot. Building the tree adds a top node and opens it, and each opening
 * goes through Expanding, which replaces the node's children with what GetSubfolders finds. FRoot
 * must therefore be set before the top node is added. Path, Paths and SetPath translate between
 * nodes and paths.
 */
#include "files/DirTreeView.h"

#include <cstdlib>
#include <filesystem>

#include "files/QelFileAndDirFuncs.h"
#include "files/QelSysIcons.h"

namespace {

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// "~" stands for the home folder; relative paths are taken from the current
// folder; "." and ".." are resolved by the text alone.
std::string ExpandPath(const std::string& AValue) {
    // With HOME as "/home/me", "~/a/../b/" becomes "/home/me/b". Only "~" alone or before a slash
    // is replaced; "~name" stays an ordinary relative name.
    std::string value = AValue;
    if (value == "~" || value.starts_with("~/")) {
        const char* home = std::getenv("HOME");
        value = std::string(home ? home : "") + value.substr(1);
    }
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(value, ec);
    if (ec) return value;
    std::string s = p.lexically_normal().string();
    // Normalizing keeps a trailing slash, which is cut here; the size test spares "/" itself.
    if (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

TDirTreeView::TDirTreeView(wxWindow* AParent, wxWindowID AId, const wxPoint& APos, const wxSize& ASize)
    : wxTreeCtrl(AParent, AId, APos, ASize, wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE),
      FIcons(std::make_unique<TSysIconsImageList>()) {
    // SetImageList leaves ownership with FIcons, unlike AssignImageList.
    SetImageList(FIcons.get());
    Bind(wxEVT_TREE_ITEM_EXPANDING, &TDirTreeView::Expanding, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &TDirTreeView::SelChanged, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        if (OnEnter) OnEnter(this);
        e.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        if (OnExit) OnExit(this);
        e.Skip();
    });
}

TDirTreeView::~TDirTreeView() {
    // The image list goes before the tree; the tree must not reach it then.
    SetImageList(nullptr);
}

std::string TDirTreeView::RootPath() const { return WithSlash(FRoot.empty() ? std::string("/") : FRoot); }

std::string TDirTreeView::GetNodePath(const wxTreeItemId& ANode) const {
    if (!ANode.IsOk()) return {};
    const wxTreeItemId top = GetRootItem();
    if (ANode == top) return RootPath();
    std::string rel;
    // Climbs to the top node, putting each name in front: with root "/home", node "b" in "a" gives
    // "b", then "a/b", then "/home/a/b". The top node's text is left out because it is a caption,
    // not a folder name.
    for (wxTreeItemId n = ANode; n.IsOk() && n != top; n = GetItemParent(n))
        rel = GetItemText(n).utf8_string() + (rel.empty() ? "" : "/" + rel);
    return RootPath() + rel;
}

bool TDirTreeView::AddSubfolderNodes(const wxTreeItemId& ANode, const std::string& APath) {
    TDirInfoRecArr folders;
    GetSubfolders(folders, APath);
    const int image = FShowFileIcons ? FIcons->GetFolderIconIndex() : -1;
    for (const TDirInfoRec& f : folders) {
        const wxTreeItemId child = AppendItem(ANode, wxString::FromUTF8(f.Name), image, image);
        // Gives the node its expand button although it has no child nodes yet; opening it then
        // fires the event that reads them.
        SetItemHasChildren(child, f.HasSubfolders);
    }
    return !folders.empty();
}

void TDirTreeView::Expanding(wxTreeEvent& AEvent) {
    const wxTreeItemId node = AEvent.GetItem();
    // Every opening reads the folder again; without sub-folders it stays shut.
    Freeze();
    // Item ids kept from below this node are invalid from here on, even if the same folders are
    // read again.
    DeleteChildren(node);
    const bool any = AddSubfolderNodes(node, GetNodePath(node));
    Thaw();
    if (!any) {
        SetItemHasChildren(node, false);
        AEvent.Veto();
    }
}

void TDirTreeView::SelChanged(wxTreeEvent& AEvent) {
    if (OnSelectionChanged) OnSelectionChanged(this);
    AEvent.Skip();
}

void TDirTreeView::AddTopNode(const std::string& ACaption) {
    const int image = FShowFileIcons ? FIcons->GetFolderIconIndex() : -1;
    const wxTreeItemId top = AddRoot(wxString::FromUTF8(ACaption), image, image);
    // Must come before Expand, which needs a node marked as having children to fire the event that
    // fills it.
    SetItemHasChildren(top, true);
    Expand(top);
}

void TDirTreeView::ReloadTree() {
    DeleteAllItems();
    // The rebuilt tree starts at "/", so node paths are taken from there too.
    FRoot.clear();
    AddTopNode("/");
}

void TDirTreeView::SetRoot(const std::string& AValue) {
    if (AValue == FRoot) return;
    DeleteAllItems();
    // The expanded path is stored while the caption keeps the caller's text: "~" shows as "~" but
    // reads the home folder.
    FRoot = ExpandPath(AValue.empty() ? std::string("/") : AValue);
    AddTopNode(AValue);
}

std::string TDirTreeView::Path() const {
    // GetSelection works only in single selection mode, so the other mode asks for the focused
    // node first and falls back on the first selected one.
    if (!MultiSelect()) return GetNodePath(GetSelection());
    const wxTreeItemId focused = GetFocusedItem();
    if (focused.IsOk() && IsSelected(focused)) return GetNodePath(focused);
    wxArrayTreeItemIds selected;
    return GetSelections(selected) > 0 ? GetNodePath(selected[0]) : std::string();
}

TStrArray TDirTreeView::Paths() const {
    TStrArray result;
    const wxTreeItemId top = GetRootItem();
    if (!top.IsOk()) return result;
    // Depth first in display order, without recursion.
    std::vector<wxTreeItemId> stack{top};
    while (!stack.empty()) {
        const wxTreeItemId n = stack.back();
        stack.pop_back();
        if (IsSelected(n)) result.push_back(GetNodePath(n));
        std::vector<wxTreeItemId> children;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = GetFirstChild(n, cookie); c.IsOk(); c = GetNextChild(n, cookie)) children.push_back(c);
        // Pushed in reverse so that the first child is popped next: children a, b go on as b, a,
        // and a's whole subtree is visited before b.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return result;
}

void TDirTreeView::SetPath(const std::string& AValue) {
    std::string value = AValue;
    if (!value.starts_with("/")) {
        // A relative path is tried below the root first: with root "/home", "docs" means
        // "/home/docs" if that folder exists.
        const std::string below = RootPath() + value;
        if (PathIsDirectory(below)) value = below;
    }
    if (!PathIsDirectory(value)) return;
    value = WithSlash(ExpandPath(value));
    const std::string root = RootPath();
    // Both sides end in a slash, so "/home/ab/" does not pass as lying inside "/home/a/".
    if (!value.starts_with(root)) return;
    const std::string rel = value.substr(root.size());
    const wxTreeItemId top = GetRootItem();
    if (!top.IsOk()) return;
    if (rel.empty()) {
        Expand(top);
        SelectItem(top);
        return;
    }
    TStrArray parts;
    ExplodeByChar(parts, '/', rel);
    // The slash at the end leaves an empty last part: "a/b/" splits into "a", "b" and "".
    if (!parts.empty() && parts.back().empty()) parts.pop_back();
    if (!parts.empty() && parts.front() == "..") return;
    Freeze();
    if (!IsExpanded(top)) Expand(top);
    wxTreeItemIdValue cookie;
    wxTreeItemId node = GetFirstChild(top, cookie);
    // Here node is the first child of the level being searched. For "a/b", the first round finds
    // and opens "a", the second selects "b". A name not found ends the walk before anything is
    // selected.
    for (size_t i = 0; i < parts.size() && node.IsOk(); ++i) {
        const wxString part = wxString::FromUTF8(parts[i]);
        wxTreeItemId match;
        for (wxTreeItemId n = node; n.IsOk(); n = GetNextSibling(n))
            if (GetItemText(n) == part) {
                match = n;
                break;
            }
        if (!match.IsOk()) break;
        // With several selectable nodes this adds to the selection.
        if (i + 1 == parts.size()) SelectItem(match);
        // Opening comes before GetFirstChild, since the child nodes exist only once Expanding has
        // read them.
        Expand(match);
        node = GetFirstChild(match, cookie);
    }
    Thaw();
    const wxTreeItemId sel = MultiSelect() ? GetFocusedItem() : GetSelection();
    if (sel.IsOk()) EnsureVisible(sel);
}

void TDirTreeView::SetShowFileIcons(bool AValue) {
    // The image index is fixed when a node is added, so nodes added while this is off carry -1
    // until they are made again.
    FShowFileIcons = AValue;
    SetImageList(AValue ? FIcons.get() : nullptr);
}

void TDirTreeView::SetMultiSelect(bool AValue) {
    if (AValue == MultiSelect()) return;
    // The style flag is the only record of the mode; MultiSelect reads it back.
    long style = GetWindowStyleFlag() & ~(wxTR_MULTIPLE | wxTR_SINGLE);
    SetWindowStyleFlag(style | (AValue ? wxTR_MULTIPLE : wxTR_SINGLE));
}
