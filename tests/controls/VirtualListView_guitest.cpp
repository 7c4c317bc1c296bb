/*
 * Drives a TVirtualListView with real mouse and keyboard input and checks what it stores, shows
 * and reports. A fixture builds the list in a live window with four known rows, and its helpers
 * turn cell numbers into screen positions or run xdotool. Input arrives through the event loop, so
 * a test has to pump between acting and checking, which the input helpers do themselves. Callbacks
 * set on the list write to logs and counters, from which the tests read the number and order of
 * events. Toolkit asserts raised on the way are collected and fail the test at tear-down.
 */
#include "controls/VirtualListView.h"

#include <wx/combobox.h>
#include <wx/imaglist.h>
#include <wx/textctrl.h>

#include <cstdlib>

#include "controls/ControlsFixture.h"

namespace {

// Lives outside the fixture because wxSetAssertHandler takes a plain function pointer, which
// cannot carry a fixture object. The list therefore outlasts a test and has to be cleared in
// SetUp.
std::vector<std::string>& Asserts() {
    static std::vector<std::string> asserts;
    return asserts;
}

void RecordAssert(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
    Asserts().push_back(file.utf8_string() + ":" + std::to_string(line) + " " + cond.utf8_string() + " " +
                        msg.utf8_string());
}

// A list of four rows: an editable text column, a column that cannot be
// edited, an editable number column and a No/Yes drop-down list.
class VirtualListView : public ControlWindow {
protected:
    void SetUp() override {
        ControlWindow::SetUp();
        Asserts().clear();
        // Installed before the list is created, so asserts from its constructor and from filling
        // it are recorded too.
        previousAssertHandler = wxSetAssertHandler(RecordAssert);
        list = new TVirtualListView(panel, wxID_ANY, wxPoint(10, 10), wxSize(460, 300));
        // The second argument picks the value within a row's strings or numbers: "Fixed" shows
        // string 1 and "Count" shows number 0 of what AddItem receives below.
        list->AddColumn(vlvColCustomStr, 0, "Name", 120, 1, taLeftJustify, vlvEditText, vlvFormatDefault, {});
        list->AddColumn(vlvColCustomStr, 1, "Fixed", 80, 2, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
        list->AddColumn(vlvColCustomInt, 0, "Count", 80, 3, taRightJustify, vlvEditText, vlvFormatDefault, {});
        list->AddColumn(vlvColCustomInt, 1, "Flag", 80, 4, taLeftJustify, vlvEditDropDownList, vlvFormatShowOption,
                        {"No", "Yes"});
        list->BeginUpdate();
        const char* names[] = {"delta", "alpha", "charlie", "bravo"};
        // Ids run from 1 to 4, one above the row index. Count becomes 0, 2, 4, 1 and Flag 0, 1, 0,
        // 1, so row 2 shows "4" and "No", and row 1 shows "Yes". Later expectations rest on these
        // numbers.
        for (int i = 0; i < 4; ++i) list->AddItem(i + 1, {names[i], "f"}, {(i * 7) % 5, i % 2}, false);
        list->EndUpdate();
        list->OnCellChangeDone = [this](wxObject* s) {
            EXPECT_EQ(s, static_cast<wxObject*>(static_cast<wxListCtrl*>(list)));
            log.push_back("done");
        };
        list->OnChange = [this](wxObject*) { log.push_back("change"); };
        // Lets the window lay itself out and paint, since the tests take cell rectangles from it
        // straight away.
        testutil::Pump(100);
    }
    void TearDown() override {
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(Asserts().empty()) << Asserts().front();
        // The old handler returns before the base class tears the window down, so asserts from
        // that stage go to it and not to the record.
        wxSetAssertHandler(previousAssertHandler);
        ControlWindow::TearDown();
    }
    // Real keys through the X server to the window with the focus.
    void Keys(const std::string& args) {
        // A failed ASSERT leaves this helper but not the calling test, which carries on with its
        // next line. The argument string passes through the shell.
        ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
        // xdotool is a separate process and has ended by now; its key events are handled here,
        // once the event loop runs again.
        testutil::Pump(150);
    }
    // A real double click in the middle of a cell.
    // AEdits: an editor is expected in it; otherwise the click is only
    // handled to the end.
    void DoubleClickCell(int32_t row, int32_t column, bool AEdits = true) {
        const wxRect r = list->CellRect(row, column);
        wxUIActionSimulator sim;
        // CellRect is relative to the item area, while the simulator wants screen coordinates.
        sim.MouseMove(list->ItemArea()->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
        testutil::Pump(50);
        sim.MouseDblClick();
        if (AEdits)
            EXPECT_TRUE(testutil::WaitFor("an editor in the double-clicked cell", [this] { return list->Editing(); }));
        else
            testutil::Settle();
    }
    std::pair<int32_t, int32_t> EditedCell() const {
        return {list->EditCell().RowIndex, list->EditCell().ColumnIndex};
    }
    // Reads the first column by display position, up to the toolkit's own row count, so sorting,
    // dragging and deleting all show in the result.
    TStrArray Names() {
        TStrArray out;
        for (long p = 0; p < list->wxListCtrl::GetItemCount(); ++p) out.push_back(list->GetItemText(p, 0).utf8_string());
        return out;
    }

    wxAssertHandler_t previousAssertHandler = nullptr;
    TVirtualListView* list = nullptr;
    std::vector<std::string> log;
};

TEST_F(VirtualListView, ShowsRowsThroughTheToolkit) {
    EXPECT_EQ(list->wxListCtrl::GetItemCount(), 4);
    EXPECT_EQ(list->GetColumnCount(), 4);
    EXPECT_EQ(list->ItemArea()->GetParent(), list);
    EXPECT_EQ(Names(), (TStrArray{"delta", "alpha", "charlie", "bravo"}));
    EXPECT_EQ(list->GetItemText(1, 3), "Yes");
    EXPECT_EQ(list->GetItemText(2, 2), "4");
    // a cell found by its point is the cell whose rectangle holds it
    for (int32_t row : {0, 3})
        for (int32_t column : {0, 2, 3}) {
            const wxRect r = list->CellRect(row, column);
            const TVirtualListViewCellInfo cell = list->GetCellInfoAt(r.x + 3, r.y + r.height / 2);
            EXPECT_EQ(std::make_pair(cell.RowIndex, cell.ColumnIndex), std::make_pair(row, column));
            EXPECT_EQ(cell.ListItem, row);
        }
    // Four rows do not reach down to y 290, and a point without a row gives row index -1.
    EXPECT_EQ(list->GetCellInfoAt(5, 290).RowIndex, -1);  // below the rows
    EXPECT_TRUE(list->CellRect(9, 0).IsEmpty());
}

TEST_F(VirtualListView, EditWithEnterEscAndTab) {
    std::vector<std::string> changes;
    list->OnCellChange = [&](wxObject*, const TVirtualListViewCellInfo&, int32_t r, int32_t id,
                             const std::string& o, const std::string& n, bool&) {
        changes.push_back(std::to_string(r) + "/" + std::to_string(id) + " " + o + ">" + n);
    };
    DoubleClickCell(0, 0);
    ASSERT_TRUE(list->EditBox());
    EXPECT_EQ(list->EditBox()->GetValue(), "delta");
    EXPECT_TRUE(list->EditBox()->HasFocus());
    // Taken while an editor is open, so the count includes it; one child fewer is expected once
    // editing has ended.
    const size_t children = list->ItemArea()->GetChildren().size();

    // Enter stores and moves the editor one row down
    Keys("key ctrl+a");
    Keys("type --delay 30 echo");
    Keys("key Return");
    EXPECT_EQ(list->GetCellText(0, 0), "echo");
    // Row 0 with id 1. The handler leaves its bool argument as it came, and the new text is
    // stored.
    EXPECT_EQ(changes, (std::vector<std::string>{"0/1 delta>echo"}));
    EXPECT_EQ(log, (std::vector<std::string>{"done", "change"}));
    EXPECT_EQ(EditedCell(), std::make_pair(1, 0));
    ASSERT_TRUE(list->EditBox());
    EXPECT_EQ(list->EditBox()->GetValue(), "alpha");
    EXPECT_TRUE(list->EditBox()->HasFocus());

    // Esc: the typed text is dropped, nothing fires, the editor goes
    log.clear();
    // The editor that Enter opened on row 1 already has the focus, so the keys reach it without
    // another click.
    Keys("type --delay 30 zz");
    Keys("key Escape");
    EXPECT_FALSE(list->Editing());
    EXPECT_EQ(list->EditBox(), nullptr);
    EXPECT_EQ(list->GetCellText(1, 0), "alpha");
    EXPECT_TRUE(log.empty());
    // closed editors are destroyed once their handlers have returned
    EXPECT_TRUE(testutil::PumpUntil([&] { return list->ItemArea()->GetChildren().size() == children - 1; }));

    // Tab passes over the column that cannot be edited; a bad number is refused
    DoubleClickCell(2, 0);
    ASSERT_TRUE(list->Editing());
    Keys("key Tab");
    EXPECT_EQ(EditedCell(), std::make_pair(2, 2));
    Keys("key ctrl+a");
    Keys("type --delay 30 12a");
    Keys("key Tab");
    // "12a" is not a number: the cell keeps its 4, yet Tab still moves the editor on to the next
    // column.
    EXPECT_EQ(list->GetCellText(2, 2), "4");
    EXPECT_EQ(EditedCell(), std::make_pair(2, 3));
    ASSERT_TRUE(list->EditCombo());
    EXPECT_EQ(list->EditCombo()->GetValue(), "No");
    Keys("key shift+Tab");
    EXPECT_EQ(EditedCell(), std::make_pair(2, 2));
    Keys("key Escape");

    // the drop-down list stores the option's number
    DoubleClickCell(2, 3);
    ASSERT_TRUE(list->EditCombo());
    // Selecting from code sends no event, so the choice reaches the row when Enter closes the
    // editor.
    list->EditCombo()->SetSelection(1);
    testutil::Screenshot(frame, "virtual_list_view_editing");
    Keys("key Return");
    // The stored value is the option's index, 1, while the displayed text is the option itself.
    EXPECT_EQ(list->GetCellText(2, 3), "1");
    EXPECT_EQ(list->GetItemText(2, 3), "Yes");
    EXPECT_EQ(EditedCell(), std::make_pair(3, 3));
    Keys("key Return");  // the last row: editing ends
    EXPECT_FALSE(list->Editing());
}

TEST_F(VirtualListView, DoubleClickOpensNoEditorWhereEditingIsOff) {
    DoubleClickCell(0, 1, false);
    EXPECT_FALSE(list->Editing());
    // A disabled row refuses an editor even in a column that can be edited.
    list->VirtualItems[1].Enabled = false;
    DoubleClickCell(1, 0, false);
    EXPECT_FALSE(list->Editing());
    DoubleClickCell(2, 0);
    EXPECT_TRUE(list->Editing());
    // a click on the list stores what was typed and closes the editor
    list->EditBox()->ChangeValue("foxtrot");
    const wxRect r = list->CellRect(0, 2);
    ClickAt(list->ItemArea(), r.x + 5, r.y + 3);
    EXPECT_FALSE(list->Editing());
    EXPECT_EQ(list->GetCellText(2, 0), "foxtrot");

    // focus taken by another control: stored at once, the editor stays until
    // the list is clicked, and nothing is stored twice
    int changes = 0;
    list->OnCellChange = [&](wxObject*, const TVirtualListViewCellInfo&, int32_t, int32_t, const std::string&,
                             const std::string&, bool&) { ++changes; };
    // Placed at y 330, below the list, which ends at 310. The panel owns and destroys it.
    auto* other = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(10, 330), wxSize(200, -1));
    DoubleClickCell(3, 0);
    ASSERT_TRUE(list->Editing());
    list->EditBox()->ChangeValue("golf");
    ClickAt(other, 20, 10);
    EXPECT_TRUE(other->HasFocus());
    EXPECT_EQ(list->GetCellText(3, 0), "golf");
    EXPECT_TRUE(list->Editing());
    ClickAt(list->ItemArea(), r.x + 5, r.y + 3);
    EXPECT_FALSE(list->Editing());
    EXPECT_EQ(changes, 1);
}

TEST_F(VirtualListView, ClicksToggleChecks) {
    std::vector<int32_t> toggled;
    list->OnCheckItem = [&](wxObject*, long, bool, int32_t r, int32_t) { toggled.push_back(r); };
    list->SetCheckboxes(true);
    // Switching checkboxes on fills the icon list with two images; a checked row uses image 1.
    ASSERT_EQ(list->IconImages()->GetImageCount(), 2);
    EXPECT_TRUE(list->ShowIcons());
    testutil::Pump(100);
    const wxRect row1 = list->CellRect(1, 0);
    ClickAt(list->ItemArea(), 5, row1.y + row1.height / 2);
    EXPECT_TRUE(list->VirtualItems[1].Checked);
    EXPECT_EQ(list->ImageAtPosition(1), 1);
    // x 40 lies beside the check icon, so this click must leave the row checked. Toggling from
    // there needs SetCheckboxViaRow, tried next with the right button.
    ClickAt(list->ItemArea(), 40, row1.y + row1.height / 2);
    EXPECT_TRUE(list->VirtualItems[1].Checked);
    list->SetCheckboxViaRow(true);
    ClickAt(list->ItemArea(), 40, row1.y + row1.height / 2, wxMOUSE_BTN_RIGHT);
    EXPECT_FALSE(list->VirtualItems[1].Checked);
    // Two entries for three clicks: the one beside the icon reported nothing.
    EXPECT_EQ(toggled, (std::vector<int32_t>{1, 1}));
    testutil::Screenshot(frame, "virtual_list_view_checks");
    list->SetCheckboxes(false);
    EXPECT_EQ(list->IconImages()->GetImageCount(), 0);
    EXPECT_FALSE(list->ShowIcons());
}

TEST_F(VirtualListView, HeaderClicksSort) {
    int sorted = 0;
    list->OnSortingDone = [&](wxObject*) { ++sorted; };
    // The item area starts right below the header, so its offset within the list is the header's
    // height.
    const int headerHeight = list->ItemArea()->GetPosition().y;
    ASSERT_GT(headerHeight, 5);
    ClickAt(list, 30, headerHeight / 2);  // "Name", ascending
    EXPECT_EQ(Names(), (TStrArray{"alpha", "bravo", "charlie", "delta"}));
    testutil::Pump(600);                  // not a double click
    ClickAt(list, 30, headerHeight / 2);  // descending
    EXPECT_EQ(Names(), (TStrArray{"delta", "charlie", "bravo", "alpha"}));
    // x 140 falls past the 120 pixels of "Name". Every row holds "f" here, so a stable sort keeps
    // the descending order of the click before, while an unstable one could shuffle it.
    ClickAt(list, 140, headerHeight / 2);  // "Fixed": all equal, stable, ascending
    EXPECT_EQ(Names(), (TStrArray{"delta", "charlie", "bravo", "alpha"}));
    EXPECT_EQ(sorted, 3);
}

TEST_F(VirtualListView, KeysOnTheList) {
    int copies = 0, pastes = 0;
    list->OnCopy = [&](wxObject*) { ++copies; };
    list->OnPaste = [&](wxObject*) { ++pastes; };
    const wxRect r = list->CellRect(2, 0);
    ClickAt(list->ItemArea(), r.x + 5, r.y + 3);  // selects and focuses
    ASSERT_TRUE(list->ItemArea()->HasFocus());
    Keys("key ctrl+c");
    // Must not count as a copy, which is why one copy is expected after both keys.
    Keys("key ctrl+shift+c");
    Keys("key ctrl+v");
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(pastes, 1);
    // Removes the selected row 2, "charlie", so "bravo" with id 4 moves up into its place.
    Keys("key shift+Delete");
    EXPECT_EQ(Names(), (TStrArray{"delta", "alpha", "bravo"}));
    EXPECT_EQ(list->GetItemCount(), 3);
    // Ctrl+A selects every row of a multi-selection list
    std::vector<std::string> selections;
    list->OnSelectVirtualListItem = [&](wxObject*, long p, bool on, int32_t r, int32_t id) {
        selections.push_back(std::to_string(p) + (on ? "+" : "-") + std::to_string(r) + "/" + std::to_string(id));
    };
    ClickAt(list->ItemArea(), r.x + 5, r.y + 3);
    // Position 2, selected, row index 2, id 4: the click at the old spot now meets "bravo".
    EXPECT_EQ(selections, (std::vector<std::string>{"2+2/4"}));
    Keys("key ctrl+a");
    EXPECT_EQ(list->GetSelectedItemCount(), 1);  // single selection: nothing more
    list->SetMultiSelect(true);
    ClickAt(list->ItemArea(), r.x + 5, r.y + 3);
    Keys("key ctrl+a");
    EXPECT_EQ(list->GetSelectedItemCount(), 3);
    EXPECT_TRUE(list->HasSelection());
    list->SetAllowDelKey(false);
    ClickAt(list->ItemArea(), r.x + 5, r.y + 3);
    Keys("key Delete");
    EXPECT_EQ(list->GetItemCount(), 3);
    // the owner keeps a row of a full selection
    list->SetAllowDelKey(true);
    // Refuses id 1, "delta". The other two selected rows still go, and the kept row ends up
    // unselected.
    list->OnDeleteItem = [](wxObject*, long, int32_t, int32_t id, bool& can, bool&) { can = id != 1; };
    Keys("key ctrl+a");
    Keys("key Delete");
    EXPECT_EQ(Names(), (TStrArray{"delta"}));
    EXPECT_EQ(list->GetSelectedItemCount(), 0);
}

// The share of a cell's pixels close to a colour.
double ColourShare(const wxImage& img, const wxRect& r, unsigned char red, unsigned char green, unsigned char blue) {
    int n = 0, hits = 0;
    for (int y = r.y; y < r.GetBottom() && y < img.GetHeight(); ++y)
        for (int x = r.x; x < r.GetRight() && x < img.GetWidth(); ++x, ++n)
            hits += std::abs(img.GetRed(x, y) - red) < 60 && std::abs(img.GetGreen(x, y) - green) < 60 &&
                    std::abs(img.GetBlue(x, y) - blue) < 60;
    return n ? double(hits) / n : 0;
}

// The item area as drawn.
wxImage Grab(wxWindow* w) {
    // Asks for a fresh paint and gives it time, so the picture shows colours set just before the
    // call.
    w->Refresh();
    testutil::Pump(200);
    GdkPixbuf* shot = testutil::GrabWindow(w);
    if (!shot) return wxImage();
    // The buffer is left uncleared, as the loops below write each pixel.
    wxImage img(gdk_pixbuf_get_width(shot), gdk_pixbuf_get_height(shot), false);
    // Rows may be padded and pixels may carry an alpha byte, so addresses are built from the
    // stride and channel count; alpha is not copied.
    const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
    const guchar* px = gdk_pixbuf_get_pixels(shot);
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x) {
            const guchar* p = px + y * stride + x * channels;
            img.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(shot);
    return img;
}

TEST_F(VirtualListView, RowFontColours) {
    // The toolkit takes one attribute per row in virtual mode: the first
    // cell's colour, which the cell colours override.
    list->VirtualItems[0].FontColor = 0x0000FF;  // red
    list->VirtualItems[1].FontColor = 0x0000FF;
    list->VirtualItems[1].CellFontColors = {0xFF0000};  // blue
    wxImage img = Grab(list->ItemArea());
    ASSERT_TRUE(img.IsOk());
    // Letters cover little of a cell, hence the low limit of one percent. The checks for exactly 0
    // show that the row's red reaches neither the overridden cell nor another row.
    EXPECT_GT(ColourShare(img, list->CellRect(0, 0), 255, 0, 0), 0.01);
    EXPECT_GT(ColourShare(img, list->CellRect(1, 0), 0, 0, 255), 0.01);
    EXPECT_EQ(ColourShare(img, list->CellRect(1, 0), 255, 0, 0), 0);
    EXPECT_EQ(ColourShare(img, list->CellRect(2, 0), 255, 0, 0), 0);
    list->SetDefaultDraw(true);  // the toolkit's own colours
    img = Grab(list->ItemArea());
    EXPECT_EQ(ColourShare(img, list->CellRect(0, 0), 255, 0, 0), 0);
}

TEST_F(VirtualListView, DragMovesSelectedRows) {
    const wxRect from = list->CellRect(0, 0), to = list->CellRect(2, 0);
    wxUIActionSimulator sim;
    sim.MouseMove(list->ItemArea()->ClientToScreen(wxPoint(30, from.y + from.height / 2)));
    testutil::Pump(50);
    sim.MouseDown();
    testutil::Pump(50);
    // Moves in steps of 4 pixels with a pump after each, so the list sees a run of motion events
    // with the button held, as in a drag by hand.
    for (int y = from.y + from.height / 2; y <= to.y + to.height / 2; y += 4) {
        sim.MouseMove(list->ItemArea()->ClientToScreen(wxPoint(30, y)));
        testutil::Pump(20);
    }
    sim.MouseUp();
    testutil::Pump(150);
    // "delta" takes the place of the row it was dropped on, position 2, and the rows between move
    // up.
    EXPECT_EQ(Names(), (TStrArray{"alpha", "charlie", "delta", "bravo"}));
}

TEST_F(VirtualListView, OwnerMayDeleteRowsWhileCellsArePainted) {
    list->AddColumn(vlvColCustomStrDynamic, 1, "Dynamic", 60, 5, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    int calls = 0;
    list->OnFetchDynamicStrColumnContent = [&](wxObject*, int32_t r, int32_t, int32_t&, std::string& s) {
        ++calls;
        // Empties the list in the middle of a paint, while the list is asking for a cell of row 1.
        // The text is assigned after that, so the string passed in must not belong to a deleted
        // row.
        if (r == 1) list->DeleteAllItems();
        s = "dyn";
    };
    list->Refresh();
    // Paints at once instead of waiting for the event loop.
    list->Update();
    testutil::Pump(200);
    EXPECT_GT(calls, 0);
    // The list's own count drops immediately; the toolkit's count may follow later, so the next
    // check pumps until it does.
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(testutil::PumpUntil([&] { return list->wxListCtrl::GetItemCount() == 0; }));
    // the bulk of a million rows costs no widget items
    list->OnFetchDynamicStrColumnContent = nullptr;
    list->BeginUpdate();
    for (int i = 0; i < 1000000; ++i) list->AddItem(i, {"row"}, {i}, false);
    list->EndUpdate();
    list->EnsureVisible(999999);
    testutil::Pump(100);
    // Row i holds the number i, so the last position must show its own index.
    EXPECT_EQ(list->GetItemText(999999, 2), "999999");
}

}  // namespace
