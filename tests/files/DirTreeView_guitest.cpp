#include "files/DirTreeView.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <filesystem>

#include "files/QelSysIcons.h"
#include "support/TempDir.h"
#include "support/wx_test_util.h"

namespace fs = std::filesystem;

namespace {

// T/a/b/c, T/a/.hid/x, T/d, T/Case/e, T/file.txt, T/link -> T/a
class DirTree : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* d : {"a/b/c", "a/.hid/x", "d", "Case/e"}) fs::create_directories(T.File(d));
        WriteFile(T.File("file.txt"), "x");
        fs::create_directory_symlink(T.File("a"), T.File("link"));
        Frame = new wxFrame(nullptr, wxID_ANY, "tree", wxDefaultPosition, wxSize(400, 500));
        Tree = new TDirTreeView(Frame);
        Frame->Show();
        testutil::Pump(30);
    }
    void TearDown() override { Frame->Destroy(); }

    wxTreeItemId Child(const wxTreeItemId& parent, const std::string& caption) const {
        wxTreeItemIdValue cookie;
        for (auto c = Tree->GetFirstChild(parent, cookie); c.IsOk(); c = Tree->GetNextChild(parent, cookie))
            if (Tree->GetItemText(c).utf8_string() == caption) return c;
        return {};
    }
    TStrArray Captions(const wxTreeItemId& parent) const {
        TStrArray names;
        wxTreeItemIdValue cookie;
        for (auto c = Tree->GetFirstChild(parent, cookie); c.IsOk(); c = Tree->GetNextChild(parent, cookie))
            names.push_back(Tree->GetItemText(c).utf8_string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir T{"tree"};
    wxFrame* Frame = nullptr;
    TDirTreeView* Tree = nullptr;
};

TEST_F(DirTree, LazyExpansionReadsOnlyOpenedBranches) {
    EXPECT_FALSE(Tree->GetRootItem().IsOk());  // empty until filled
    Tree->SetRoot(T.Path());
    const wxTreeItemId top = Tree->GetRootItem();
    ASSERT_TRUE(top.IsOk());
    EXPECT_EQ(Tree->GetItemText(top).utf8_string(), T.Path());
    EXPECT_EQ(Captions(top), (TStrArray{"Case", "a", "d", "link"}));
    const wxTreeItemId a = Child(top, "a");
    EXPECT_TRUE(Tree->ItemHasChildren(a));
    EXPECT_EQ(Tree->GetChildrenCount(a), 0u);  // not read yet
    EXPECT_FALSE(Tree->ItemHasChildren(Child(top, "d")));
    Tree->Expand(a);
    EXPECT_EQ(Captions(a), (TStrArray{"b"}));  // the hidden folder has no node
    EXPECT_EQ(Tree->GetNodePath(Child(a, "b")), T.Path() + "/a/b");
    EXPECT_EQ(Tree->GetNodePath(top), T.Path() + "/");
    EXPECT_GE(Tree->GetItemImage(a), 0);
    EXPECT_EQ(Tree->GetItemImage(a), Tree->Icons().FolderIconIndex());

    // A folder that lost its sub-folders since it was shown stays shut.
    Tree->Collapse(a);
    fs::remove_all(T.File("a/b"));
    Tree->Expand(a);
    EXPECT_FALSE(Tree->IsExpanded(a));
    EXPECT_EQ(Tree->GetChildrenCount(a), 0u);
}

// Each opening lists the sub-folders by name, as the desktop's file chooser
// does: letter case ignored and numbers by their value, whatever order the
// directory keeps them in.
TEST_F(DirTree, SubfoldersAreListedByName) {
    for (const char* d : {"b10", "B1", "b9/x"}) fs::create_directories(T.File(d));
    Tree->SetRoot(T.Path());
    const wxTreeItemId top = Tree->GetRootItem();
    TStrArray shown;
    wxTreeItemIdValue cookie;
    for (auto c = Tree->GetFirstChild(top, cookie); c.IsOk(); c = Tree->GetNextChild(top, cookie))
        shown.push_back(Tree->GetItemText(c).utf8_string());
    EXPECT_EQ(shown, (TStrArray{"a", "B1", "b9", "b10", "Case", "d", "link"}));
    EXPECT_TRUE(Tree->ItemHasChildren(Child(top, "b9")));
    EXPECT_FALSE(Tree->ItemHasChildren(Child(top, "b10")));
}

TEST_F(DirTree, PathRoundTripsAndRefusals) {
    Tree->SetRoot(T.Path());
    Tree->SetPath(T.Path() + "/a/b/c");
    EXPECT_EQ(Tree->Path(), T.Path() + "/a/b/c");
    Tree->SetPath("a/b");  // relative: below the root
    EXPECT_EQ(Tree->Path(), T.Path() + "/a/b");
    Tree->SetPath(T.Path() + "/link/b/");  // through the link, by its own name
    EXPECT_EQ(Tree->Path(), T.Path() + "/link/b");
    Tree->SetPath(T.Path() + "/a/b/../../d");
    EXPECT_EQ(Tree->Path(), T.Path() + "/d");

    const std::string before = Tree->Path();
    for (const std::string& p : {T.File("file.txt"), T.File("missing"), std::string("/"), T.Path() + "/.."}) {
        Tree->SetPath(p);
        EXPECT_EQ(Tree->Path(), before) << p;
    }
    // A hidden target opens the matched ancestors and selects nothing new.
    Tree->Collapse(Child(Tree->GetRootItem(), "a"));
    Tree->SetPath(T.Path() + "/a/.hid/x");
    EXPECT_TRUE(Tree->IsExpanded(Child(Tree->GetRootItem(), "a")));
    EXPECT_EQ(Tree->Path(), before);
    // Letter case counts: below the difference nothing is selected.
    fs::create_directories(T.File("case/e"));
    Tree->SetPath(T.Path() + "/case/e");
    EXPECT_EQ(Tree->Path(), before);  // "case" was not in the tree when it was read
    Tree->SetPath(T.Path() + "/Case/e");
    EXPECT_EQ(Tree->Path(), T.Path() + "/Case/e");
    Tree->SetPath(T.Path());
    EXPECT_EQ(Tree->Path(), T.Path() + "/");
}

TEST_F(DirTree, FileSystemRootAndEmptyRoot) {
    Tree->SetRoot("");  // a new tree: nothing happens
    EXPECT_FALSE(Tree->GetRootItem().IsOk());
    Tree->ReloadTree();
    EXPECT_EQ(Tree->GetItemText(Tree->GetRootItem()), "/");
    Tree->SetPath("/");
    EXPECT_EQ(Tree->Path(), "/");
    Tree->SetPath(T.Path());
    EXPECT_EQ(Tree->Path(), T.Path());
    Tree->SetRoot(T.Path());
    Tree->SetRoot("");
    EXPECT_EQ(Tree->GetItemText(Tree->GetRootItem()), "");
    EXPECT_EQ(Tree->GetNodePath(Tree->GetRootItem()), "/");
    EXPECT_EQ(Tree->Root(), "/");
}

TEST_F(DirTree, MultiSelectPathsInTreeOrder) {
    Tree->SetMultiSelect(true);
    Tree->SetRoot(T.Path());
    Tree->SetPath(T.Path() + "/d");
    Tree->SetPath(T.Path() + "/a/b");
    Tree->SetPath(T.Path() + "/d");  // once only
    // In tree order, which is by name.
    EXPECT_EQ(Tree->Paths(), (TStrArray{T.Path() + "/a/b", T.Path() + "/d"}));
    EXPECT_FALSE(Tree->Path().empty());
    Tree->SetShowFileIcons(false);
    EXPECT_EQ(Tree->GetImageList(), nullptr);
    Tree->Expand(Child(Tree->GetRootItem(), "Case"));
    EXPECT_EQ(Tree->GetItemImage(Child(Child(Tree->GetRootItem(), "Case"), "e")), -1);
}

TEST(SysIcons, OneImagePerIconName) {
    TempDir t{"icons"};
    WriteFile(t.File("run1"), "#!/bin/sh\n");
    WriteFile(t.File("run2"), "#!/bin/sh\n");
    WriteFile(t.File("plain"), "");
    for (const char* n : {"run1", "run2"}) fs::permissions(t.File(n), fs::perms::owner_exec, fs::perm_options::add);
    TSysIconsImageList icons;
    const int png = icons.GetFileIconIndex("/x/a.png");
    ASSERT_GE(png, 0);
    EXPECT_EQ(icons.GetFileIconIndex("/y/B.PNG"), png);
    const int exe1 = icons.GetFileIconIndex(t.File("run1"));
    ASSERT_GE(exe1, 0);
    EXPECT_EQ(icons.GetFileIconIndex(t.File("run2")), exe1);  // no new image per file
    const int text = icons.GetFileIconIndex(t.File("plain"));
    EXPECT_NE(text, exe1);
    // An icon name the theme lacks shows the generic text icon.
    EXPECT_EQ(icons.GetFileIconIndex("odd.zzqq"), text);
    const int before = icons.GetImageCount();
    icons.GetFileIconIndex("c.txt");
    icons.GetFileIconIndex(t.File("run1"));
    EXPECT_EQ(icons.GetImageCount(), before);
    const int folder = icons.GetFolderIconIndex();
    EXPECT_GE(folder, 0);
    EXPECT_EQ(icons.GetFolderIconIndex(), folder);
    wxBitmap b = icons.GetBitmap(folder);
    EXPECT_EQ(b.GetWidth(), 16);
    EXPECT_EQ(b.GetHeight(), 16);
}

}  // namespace
