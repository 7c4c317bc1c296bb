// The colour list control: adding, keys, dragging and the selection event.
#include "app/AdvancedColorListBox.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/dcmemory.h>

#include <filesystem>
#include <fstream>

namespace {

class ColorListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "list");
        list = new TAdvancedColorListBox(frame, true);
        frame->SetClientSize(200, 300);
        list->SetSize(200, 300);
        frame->Show();
    }
    void TearDown() override { frame->Destroy(); }
    void Fill(std::initializer_list<TColor> colors) {
        list->Clear();
        for (TColor c : colors) list->AddColor(c);
    }
    void SelectOnly(std::initializer_list<int> indexes) {
        list->DeselectAll();
        for (int i : indexes) list->Select(static_cast<size_t>(i), true);
    }
    void Key(int code, int mods) {
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.m_keyCode = code;
        e.m_controlDown = (mods & wxMOD_CONTROL) != 0;
        e.m_shiftDown = (mods & wxMOD_SHIFT) != 0;
        e.m_altDown = (mods & wxMOD_ALT) != 0;
        e.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(e);
    }
    wxFrame* frame = nullptr;
    TAdvancedColorListBox* list = nullptr;
};

TEST_F(ColorListBoxTest, AddRefusesDuplicatesUnlessAllowed) {
    EXPECT_EQ(list->AddColor(0x0080FF), 0);
    EXPECT_EQ(list->AddColor(0x0080FF), -1);
    list->SetAllowDuplicates(true);
    EXPECT_EQ(list->AddColor(0x0080FF), 1);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->IndexOfColor(0x0080FF), 0);
    EXPECT_EQ(list->IndexOfColor(0x0180FF), -1);  // all 32 bits compared
}

TEST_F(ColorListBoxTest, DeleteKeys) {
    const struct {
        int Mods;
        bool Allowed;
        std::vector<TColor> Want;
    } cases[] = {{wxMOD_NONE, true, {1, 3}},   {wxMOD_SHIFT, true, {2}},       {wxMOD_CONTROL, true, {}},
                 {wxMOD_ALT, true, {1, 3}},    {wxMOD_CONTROL, false, {1, 2, 3}}};
    for (const auto& c : cases) {
        Fill({1, 2, 3});
        SelectOnly({1});
        list->SetAllowDelKey(c.Allowed);
        Key(WXK_DELETE, c.Mods);
        EXPECT_EQ(list->Colors(), c.Want) << c.Mods << " " << c.Allowed;
    }
}

TEST_F(ColorListBoxTest, CtrlASelectsAll) {
    Fill({1, 2, 3});
    Key('A', wxMOD_CONTROL);
    EXPECT_EQ(list->SelCount(), 3);
    SelectOnly({});
    Key('A', wxMOD_CONTROL | wxMOD_SHIFT);  // not exactly Ctrl
    EXPECT_EQ(list->SelCount(), 0);
}

TEST_F(ColorListBoxTest, DropMovesTheFocusedItem) {
    const int h = list->ItemHeight();
    const struct {
        int From, DropY;
        std::vector<TColor> Want;
    } cases[] = {{0, 280, {2, 3, 1}}, {2, h / 2, {3, 1, 2}}, {1, h + h / 2, {1, 2, 3}}};
    for (const auto& c : cases) {
        Fill({1, 2, 3});
        list->SetSelectedColor(list->GetItemColor(c.From));
        list->ItemDragDrop(5, c.DropY);
        EXPECT_EQ(list->Colors(), c.Want) << c.From << " " << c.DropY;
    }
    list->SetAllowItemRearranging(false);
    Fill({1, 2, 3});
    list->SetSelectedColor(1);
    list->ItemDragDrop(5, 280);
    EXPECT_EQ(list->Colors(), (std::vector<TColor>{1, 2, 3}));
}

TEST_F(ColorListBoxTest, UserSelectionRaisesTheEventCodeDoesNot) {
    Fill({1, 0x0080FF});
    int raised = 0;
    TColor got = 0;
    list->OnSelectColor = [&](wxObject*, int32_t, TColor c) {
        ++raised;
        got = c;
    };
    list->SetSelectedColor(1);
    EXPECT_EQ(raised, 0);
    // A click: the control selects the item and reports it as the user's.
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.m_x = 5;
    click.m_y = list->ItemHeight() + 3;
    click.m_leftDown = true;
    click.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(got, 0x0080FF);
    EXPECT_EQ(list->SelectedColor(), 0x0080FF);
}

TEST_F(ColorListBoxTest, LoadingAMissingFileKeepsTheList) {
    Fill({1, 2});
    EXPECT_FALSE(list->LoadColorListFromFile("/nonexistent/colors.txt", true));
    EXPECT_EQ(list->Count(), 2);
    const std::string path = std::filesystem::temp_directory_path() / ("cl_" + std::to_string(getpid()) + ".txt");
    std::ofstream(path) << "#FF8000\n#ff8000\n";
    EXPECT_TRUE(list->LoadColorListFromFile(path, true));
    EXPECT_EQ(list->Colors(), (std::vector<TColor>{0x0080FF}));
    list->SetAllowDuplicates(true);
    EXPECT_TRUE(list->LoadColorListFromFile(path, false));
    EXPECT_EQ(list->Count(), 3);
    std::filesystem::remove(path);
}

TEST_F(ColorListBoxTest, FormatByName) {
    list->SetColorFormatByName(" rgb % ");
    EXPECT_EQ(list->ColorFormat(), cfRGBP);
    list->SetColorFormatByName("Lab");
    EXPECT_EQ(list->ColorFormat(), cfRGBP);
}

// What a user sees: select all (or some), remove by any command, add
// colours by hand and from a file; the new colours are not selected, the
// remaining ones keep their selection, and removing the selected colours
// afterwards removes exactly those shown selected. The toolkit keeps a
// select-all as a state of its own, so lists of one, two and more items
// behave differently inside it.
TEST_F(ColorListBoxTest, RemovalsLeaveNoSelectionBehindForNewColours) {
    enum Cmd { ClearAll, CtrlDel, RemoveSel, Del, RemoveNotSel, ShiftDel };
    const char* names[] = {"Clear", "Ctrl+Del", "RemoveSelected", "Del", "RemoveNotSelected", "Shift+Del"};
    const std::string path = std::filesystem::temp_directory_path() / ("sel_" + std::to_string(getpid()) + ".txt");
    std::ofstream(path) << "#0000F0\n#0000F1\n";
    const struct {
        std::vector<TColor> Start;
        std::vector<int> Selected;  // empty: Ctrl+A
        Cmd Command;
        std::vector<TColor> Kept;
        int KeptSelected;
    } cases[] = {
        {{1, 2, 3, 4, 5}, {}, ClearAll, {}, 0},
        {{1, 2, 3, 4, 5}, {}, CtrlDel, {}, 0},
        {{1, 2, 3, 4, 5}, {}, RemoveSel, {}, 0},
        {{1, 2, 3, 4, 5}, {}, Del, {}, 0},
        {{1, 2, 3, 4, 5}, {}, RemoveNotSel, {1, 2, 3, 4, 5}, 5},
        {{1, 2, 3, 4, 5}, {}, ShiftDel, {1, 2, 3, 4, 5}, 5},
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4}, RemoveSel, {1}, 0},
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4}, ShiftDel, {2, 3, 4, 5}, 4},
        {{1, 2, 3, 4, 5}, {0, 2}, Del, {2, 4, 5}, 0},
        {{1, 2, 3, 4, 5}, {0, 2}, RemoveNotSel, {1, 3}, 2},
        {{1}, {}, RemoveSel, {}, 0},
        {{1, 2}, {}, ClearAll, {}, 0},
        {{1, 2}, {}, ShiftDel, {1, 2}, 2},
        {{1, 2, 3}, {}, RemoveNotSel, {1, 2, 3}, 3},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(names[c.Command]) + " of " + std::to_string(c.Start.size()) +
                                 (c.Selected.empty() ? " after Ctrl+A" : " after a selection");
        Fill({});
        for (TColor x : c.Start) list->AddColor(x);
        if (c.Selected.empty()) {
            Key('A', wxMOD_CONTROL);
        } else {
            list->DeselectAll();
            for (int i : c.Selected) list->Select(static_cast<size_t>(i), true);
        }
        switch (c.Command) {
            case ClearAll: list->Clear(); break;
            case CtrlDel: Key(WXK_DELETE, wxMOD_CONTROL); break;
            case RemoveSel: list->RemoveSelected(); break;
            case Del: Key(WXK_DELETE, wxMOD_NONE); break;
            case RemoveNotSel: list->RemoveNotSelected(); break;
            case ShiftDel: Key(WXK_DELETE, wxMOD_SHIFT); break;
        }
        EXPECT_EQ(list->Colors(), c.Kept) << name;
        EXPECT_EQ(list->SelCount(), c.KeptSelected) << name;
        list->AddColor(0xA0);
        list->AddColor(0xA1);
        ASSERT_TRUE(list->LoadColorListFromFile(path, false)) << name;
        const int32_t n = list->Count();
        ASSERT_EQ(n, static_cast<int32_t>(c.Kept.size()) + 4) << name;
        for (int32_t i = static_cast<int32_t>(c.Kept.size()); i < n; ++i)
            EXPECT_FALSE(list->Selected(i)) << name << ": added item " << i << " came in selected";
        EXPECT_EQ(list->SelCount(), c.KeptSelected) << name;
        // Removing the selection now removes only what was kept selected.
        list->RemoveSelected();
        EXPECT_EQ(list->Count(), n - c.KeptSelected) << name;
        EXPECT_EQ(list->GetItemColor(list->Count() - 1), 0xF10000) << name;
        EXPECT_EQ(list->SelCount(), 0) << name;
        // And one more colour after that is not selected either.
        list->AddColor(0xB0);
        EXPECT_EQ(list->SelCount(), 0) << name;
    }
    std::filesystem::remove(path);
}

// A click after a removal selects only the clicked item, and dragging it
// moves that item alone, with its selection.
TEST_F(ColorListBoxTest, DragAfterARemovalMovesTheClickedItemOnly) {
    const int h = list->ItemHeight();
    Fill({1, 2, 3, 4});
    Key('A', wxMOD_CONTROL);
    list->RemoveSelected();
    for (TColor x : {5, 6, 7}) list->AddColor(x);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.m_x = 5;
    click.m_y = h / 2;
    click.m_leftDown = true;
    click.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(list->SelCount(), 1);
    list->ItemDragDrop(5, 2 * h + h / 2);
    EXPECT_EQ(list->Colors(), (std::vector<TColor>{6, 7, 5}));
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_TRUE(list->Selected(2));
    EXPECT_EQ(list->ItemIndex(), 2);
    list->RemoveNotSelected();
    EXPECT_EQ(list->Colors(), (std::vector<TColor>{5}));
}

// Drawing one item into a picture: left to right the swatch stands at the
// left edge and the text after it; right to left the swatch stands at the
// right edge and the text, whole and right-aligned, before it.
TEST_F(ColorListBoxTest, ItemsDrawInTheReadingDirection) {
    struct TDrawingList : TAdvancedColorListBox {
        using TAdvancedColorListBox::TAdvancedColorListBox;
        using TAdvancedColorListBox::OnDrawItem;
    };
    auto* drawing = new TDrawingList(frame);
    drawing->AddColor(0xFF00FF);  // magenta
    drawing->SetColorFormat(cfRGB);
    const int width = 200, height = 21;
    for (const TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
        drawing->SetBiDiMode(mode);
        wxBitmap bmp(width, height, 24);
        {
            wxMemoryDC dc(bmp);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetFont(drawing->GetFont());
            drawing->OnDrawItem(dc, wxRect(0, 0, width, height), 0);
        }
        const wxImage img = bmp.ConvertToImage();
        // The swatch's fill, then the text: dark pixels off the swatch's outline.
        int swatchMin = width, swatchMax = -1, textMin = width, textMax = -1;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (img.GetRed(x, y) > 230 && img.GetGreen(x, y) < 30 && img.GetBlue(x, y) > 230) {
                    swatchMin = std::min(swatchMin, x);
                    swatchMax = std::max(swatchMax, x);
                }
        ASSERT_GE(swatchMax, 0);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y) < 3 * 110 &&
                    (x < swatchMin - 1 || x > swatchMax + 1)) {
                    textMin = std::min(textMin, x);
                    textMax = std::max(textMax, x);
                }
        const int text = drawing->GetTextExtent("255 0 255").x;
        if (mode == bdLeftToRight) {
            EXPECT_EQ(swatchMin, 4);  // inside the black outline at 3
            EXPECT_LE(swatchMax, 3 + 14);
            EXPECT_GE(textMin, 3 * 3 + 14);
            EXPECT_LE(textMin, 3 * 3 + 14 + 2);
            EXPECT_GE(textMax - textMin + 3, text) << "the text is cut";
        } else {
            EXPECT_EQ(swatchMax, width - 3 - 2);  // inside the outline ending at width - 3 - 1
            EXPECT_GE(swatchMin, width - 3 - 14);
            EXPECT_LE(textMax, width - 14 - 3 * 3);
            EXPECT_GE(textMax, width - 14 - 3 * 3 - 3);
            EXPECT_GE(textMax - textMin + 3, text) << "the text is cut";
        }
    }
}

}  // namespace
