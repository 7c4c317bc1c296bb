#pragma once
// A read-only tree of the file system's folders, read lazily: a node's
// sub-folders are read from disk each time it opens.
#include <wx/treectrl.h>

#include <cstdint>
#include <memory>
#include <string>

#include "controls/ControlTypes.h"
#include "core/QelBasic.h"

class TSysIconsImageList;

class TDirTreeView : public wxTreeCtrl {
public:
    TDirTreeView(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxPoint& APos = wxDefaultPosition,
                 const wxSize& ASize = wxDefaultSize);
    ~TDirTreeView() override;

    // Empties the tree and rebuilds it from "/".
    void ReloadTree();

    const std::string& Root() const { return FRoot; }
    void SetRoot(const std::string& AValue);
    // The selected node's folder; empty when none is selected.
    std::string Path() const;
    // Selects the node of an existing folder inside the root, opening the
    // nodes on the way; anything else changes nothing.
    void SetPath(const std::string& AValue);
    // Every selected node's folder, in tree order.
    TStrArray Paths() const;
    bool ShowFileIcons() const { return FShowFileIcons; }
    void SetShowFileIcons(bool AValue);
    bool MultiSelect() const { return HasFlag(wxTR_MULTIPLE); }
    void SetMultiSelect(bool AValue);

    std::string GetNodePath(const wxTreeItemId& ANode) const;
    TSysIconsImageList& Icons() const { return *FIcons; }

    TNotifyEvent OnSelectionChanged;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

private:
    std::string RootPath() const;
    bool AddSubfolderNodes(const wxTreeItemId& ANode, const std::string& APath);
    void AddTopNode(const std::string& ACaption);
    void Expanding(wxTreeEvent& AEvent);
    void SelChanged(wxTreeEvent& AEvent);

    std::string FRoot;
    bool FShowFileIcons = true;
    std::unique_ptr<TSysIconsImageList> FIcons;
};
