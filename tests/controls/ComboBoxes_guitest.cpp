#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <functional>

#include "controls/AdvancedLineBreakComboBox.h"
#include "controls/AlignmentComboBox.h"
#include "controls/AlignmentVerticalComboBox.h"
#include "controls/CSVParamComboBox.h"
#include "controls/CodePageComboBox.h"
#include "controls/ControlsFixture.h"
#include "controls/FileFormatComboBox.h"
#include "controls/IDComboBox.h"
#include "controls/LineBreakComboBox.h"
#include "controls/NumberComboBox.h"
#include "controls/SizeTypeComboBox.h"
#include "controls/TextComboBox.h"

namespace {

class ComboBoxes : public ControlWindow {
protected:
    // Real typing through the X server into a focused control.
    void Type(wxWindow* w, const char* text) {
        w->SetFocus();
        EXPECT_TRUE(
            testutil::WaitFor("the focus in the control typed into", [w] { return wxWindow::FindFocus() == w; }));
        testutil::Pump(60);
        // GTK selects the whole text on focus; type after it instead.
        if (auto* entry = dynamic_cast<wxTextEntry*>(w)) entry->SetInsertionPointEnd();
        wxUIActionSimulator sim;
        for (const char* p = text; *p; ++p) {
            const char c[2] = {*p, 0};
            sim.Text(c);
            testutil::Pump(30);
        }
        testutil::Pump(60);
    }
    // What the toolkit sends when the user picks a line: the pick and, for
    // an editable box, the text that came with it.
    void Pick(TComboBoxHost* box, int line) {
        box->Inner()->SetSelection(line);
        wxCommandEvent pick(wxEVT_COMBOBOX, box->Inner()->GetId());
        pick.SetEventObject(box->Inner());
        pick.SetInt(line);
        box->Inner()->GetEventHandler()->ProcessEvent(pick);
        wxCommandEvent text(wxEVT_TEXT, box->Inner()->GetId());
        text.SetEventObject(box->Inner());
        box->Inner()->GetEventHandler()->ProcessEvent(text);
    }
    void Place(std::initializer_list<wxWindow*> windows) {
        auto* s = new wxBoxSizer(wxVERTICAL);
        for (wxWindow* w : windows) s->Add(w, 0, wxEXPAND | wxALL, 4);
        panel->SetSizer(s);
        panel->Layout();
        testutil::Pump(80);
    }
};

TEST_F(ComboBoxes, IDComboBoxEventsFollowTheUserOnly) {
    auto* box = new TIDComboBox(panel);
    Place({box});
    int changes = 0, selections = 0;
    std::string lastStrId;
    box->OnChange = [&](TComboBoxHost*) { ++changes; };
    box->OnSelectionChange = [&](wxObject*, const std::string& s, int32_t) {
        ++selections;
        lastStrId = s;
    };
    box->BeginUpdate();
    for (int i = 0; i < 3; ++i) box->AddItem("Item " + std::to_string(i), "s" + std::to_string(i), i * 10);
    box->EndUpdate();
    box->SetSelectedIntId(10);
    box->SetSelectedStrId("s2");
    EXPECT_EQ(box->ItemIndex(), 2);
    EXPECT_EQ(changes + selections, 0) << "programmatic selection raises nothing";

    Pick(box, 0);
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(changes, 1) << "one pick, one change, although two toolkit events came";
    EXPECT_EQ(lastStrId, "s0");
    EXPECT_EQ(box->SelectedIntId(), 0);

    // Free text with no line chosen raises nothing.
    box->Inner()->SetSelection(wxNOT_FOUND);
    Type(box->Inner(), "xy");
    EXPECT_EQ(box->Text().substr(box->Text().size() - 2), "xy");
    EXPECT_EQ(changes, 1);

    // Deleting the entry in front of the selection re-selects and reports.
    box->SetSelectedIntId(20);
    EXPECT_TRUE(box->DeleteItemById("s0", 0));
    EXPECT_EQ(selections, 2);
    EXPECT_EQ(box->SelectedIntId(), 10);
    EXPECT_EQ(box->Lines(), (std::vector<std::string>{"Item 1", "Item 2"}));

    box->SetAllowEditing(false);
    EXPECT_TRUE(box->Inner()->HasFlag(wxCB_READONLY));
    EXPECT_EQ(box->ItemIndex(), 0);
    EXPECT_EQ(box->Lines().size(), 2u);
}

// Sorting while an update holds the lines back sorts the items added in it.
TEST_F(ComboBoxes, IDComboBoxSortsInsideAnUpdate) {
    auto* box = new TIDComboBox(panel);
    Place({box});
    box->BeginUpdate();
    box->AddItem("pear", "p", 1);
    box->AddItem("apple", "a", 2);
    box->SortItems();
    box->EndUpdate();
    EXPECT_EQ(box->Lines(), (std::vector<std::string>{"apple", "pear"}));
    box->SetSelectedStrId("p");
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_EQ(box->SelectedIntId(), 1);
}

TEST_F(ComboBoxes, TextComboBoxTypingFiresOncePerKeystroke) {
    auto* box = new TTextComboBox(panel);
    Place({box});
    std::vector<std::pair<std::string, std::string>> seen;
    int changes = 0;
    box->OnSelectionChange = [&](wxObject*, const std::string& raw, const std::string& replaced) {
        seen.emplace_back(raw, replaced);
    };
    box->OnChange = [&](TComboBoxHost*) { ++changes; };
    Type(box->Inner(), "a<tab>");
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(seen.back().first, "a<tab>");
    EXPECT_EQ(seen.back().second, "a\t");

    box->SetTextRaw("x<space>y");
    EXPECT_EQ(seen.size(), 6u) << "a programmatic text raises nothing";
    box->SetLanguage(1);
    EXPECT_EQ(box->TextRaw(), "x<leerzeichen>y");
    EXPECT_EQ(box->GetTextReplaced(), "x y");
    EXPECT_EQ(seen.size(), 6u);
    testutil::Screenshot(frame, "text_combo");
}

TEST_F(ComboBoxes, ValueChoosers) {
    auto* align = new TAlignmentComboBox(panel);
    auto* size = new TSizeTypeComboBox(panel);
    auto* code = new TCodePageComboBox(panel);
    auto* line = new TLineBreakComboBox(panel);
    auto* vert = new TAlignmentVerticalComboBox(panel);
    Place({align, size, code, line, vert});
    for (TComboBoxHost* b : std::initializer_list<TComboBoxHost*>{align, size, code, line, vert})
        EXPECT_TRUE(b->Inner()->HasFlag(wxCB_READONLY));

    TAlignment picked = taLeftJustify;
    int changes = 0;
    align->OnSelectionChange = [&](wxObject*, TAlignment a) { picked = a; };
    align->OnChange = [&](TComboBoxHost*) { ++changes; };
    Pick(align, 2);
    EXPECT_EQ(picked, taCenter);
    EXPECT_EQ(changes, 1);
    align->SetAlignmentAsText("Center");
    align->SetAlignmentAsText("right");
    EXPECT_EQ(align->ItemIndex(), 1);
    EXPECT_EQ(changes, 1);

    EXPECT_EQ(code->Text(), "UTF-8");
    code->SetCodePage(54936);
    EXPECT_EQ(code->CodePage(), 65001);
    code->SetShowItemAutoDetect(true);
    Pick(code, 0);
    EXPECT_EQ(code->CodePage(), 2);
    code->SetShowItemAutoDetect(false);
    code->SetShowItemAutoDetect(true);
    EXPECT_EQ(code->ItemIndex(), -1) << "a refill never selects the optional entries";
    EXPECT_EQ(code->CodePage(), 2);
    code->SetCodePage(1252);
    EXPECT_EQ(code->CodePageAsIsoString(), "WIN-1252");
    code->SetCodePageAsStrId("UTF8");
    EXPECT_EQ(code->Text(), "UTF-8");

    const std::string shown = line->Text();
    line->SetLineBreakAsIsoString("lf");
    EXPECT_EQ(line->LineBreak(), 10);
    EXPECT_EQ(line->Text(), shown) << "text forms store without changing the line";
    line->SetLineBreakAsIsoString("nochar");
    EXPECT_EQ(line->LineBreakAsIsoString(), "nochar") << "what is written reads back";

    size->SetSizeTypeAsString(SizeTypeToStr(sizeTypeMB));
    EXPECT_EQ(size->ItemIndex(), 3);

    TAlignmentVertical v = tavTop;
    vert->OnSelectionChange = [&](wxObject*, TAlignmentVertical a) { v = a; };
    Pick(vert, 2);
    EXPECT_EQ(v, tavCenter);
    EXPECT_EQ(vert->AlignmentAsText(), "center");
    testutil::Screenshot(frame, "value_choosers");
}

TEST_F(ComboBoxes, EditChoosersShowTheEditAndCountKeystrokes) {
    auto* csv = new TCSVParamComboBox(panel);
    auto* lb = new TAdvancedLineBreakComboBox(panel);
    Place({csv, lb});
    EXPECT_EQ(csv->Count(), 6);
    EXPECT_EQ(csv->SelectedStrId(), "comma");
    EXPECT_EQ(csv->SelectedIntId(), 11);
    EXPECT_FALSE(csv->Edit()->IsShown());

    csv->SetShowItemCustomStr(true);
    csv->SetShowItemCustomStrs(true);
    EXPECT_EQ(csv->Count(), 8);
    EXPECT_EQ(csv->SelectedIntId(), -1) << "a refill selects nothing";
    csv->SetSelectedStrId("customstrs-;,|");
    csv->SetShowItemCustomStr(true);  // unchanged: no refill
    EXPECT_EQ(csv->SelectedIntId(), 31);
    EXPECT_TRUE(csv->Edit()->IsShown());
    EXPECT_EQ(csv->Edit()->GetValue(), ";,|");

    int changes = 0;
    csv->OnChange = [&](wxObject*) { ++changes; };
    Type(csv->Edit(), "ab");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(csv->SelectedStrId(), "customstrs-;,|ab");

    // A language refresh keeps the choice and the typed value.
    csv->RefreshItems();
    EXPECT_EQ(csv->SelectedStrId(), "customstrs-;,|ab");
    EXPECT_EQ(csv->Edit()->GetValue(), ";,|ab");
    EXPECT_EQ(changes, 2);

    // The user picks a plain line: the edit goes.
    csv->List()->SetSelection(0);
    wxCommandEvent pick(wxEVT_CHOICE, csv->List()->GetId());
    pick.SetEventObject(csv->List());
    csv->List()->GetEventHandler()->ProcessEvent(pick);
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(csv->Edit()->IsShown());
    EXPECT_EQ(csv->SelectedStrId(), "comma");

    EXPECT_EQ(lb->SelectedStrId(), "lf");
    lb->SetShowItemFixedLineLength(true);
    lb->SetSelectedStrId("fixedlength-80");
    EXPECT_TRUE(lb->Edit()->IsShown());
    EXPECT_EQ(lb->Edit()->GetValue(), "80");
    testutil::Screenshot(frame, "edit_choosers");
}

TEST_F(ComboBoxes, NumberBoxShowsItsValueThroughEveryRefill) {
    auto* num = new TNumberComboBox(panel);
    Place({num});
    // Bound by bound, the maximum first: the passing range 0..100000 in
    // steps of 1 is too long to list and is never built.
    num->SetValueMax(100000);
    EXPECT_TRUE(num->Lines().empty());
    EXPECT_FALSE(num->Inner()->HasFlag(wxCB_READONLY)) << "a range too long to list takes typing";
    EXPECT_EQ(num->Text(), "0");
    num->SetValueInterval(1000);
    EXPECT_EQ(num->Lines().size(), 101u);
    EXPECT_TRUE(num->Inner()->HasFlag(wxCB_READONLY));
    EXPECT_EQ(num->Text(), "0") << "the value that is the first line";
    num->SetValue(0);
    EXPECT_EQ(num->Text(), "0");

    struct Step {
        std::function<void()> change;
        const char* text;
    };
    const Step steps[] = {
        {[&] { num->SetValue(3000); }, "3000"},
        {[&] { num->SetRange(1000, 9000, 1000); }, "3000"},  // still a line
        {[&] { num->SetRange(500, 9500, 1000); }, ""},       // no longer a line
        {[&] { num->SetValue(3000); }, ""},                  // and not taken
        {[&] { num->SetValue(2500); }, "2500"},
        {[&] { num->SetAllowEditing(true); }, "2500"},
        {[&] { num->SetRange(0, 10, 1); }, "2500"},          // an editable box keeps showing it
        {[&] { num->SetAllowEditing(false); }, ""},
        // Between steps: a list cannot show it, a box that takes typing does.
        {[&] { num->SetRange(0, 100000, 1000); }, ""},
        {[&] { num->SetValue(37500); }, ""},
        {[&] { num->SetAllowEditing(true); }, "2500"},
        {[&] { num->SetValue(37500); }, "37500"},
        {[&] { num->SetValue(250000); }, "37500"},          // outside the range: not taken
        {[&] { num->SetValue(38000); }, "38000"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].change();
        EXPECT_EQ(num->Text(), steps[i].text) << "step " << i;
    }
}

// Typed with real keys into a box of 0..2000000000: what the box shows once
// the focus has left it is the value, clamped or kept.
TEST_F(ComboBoxes, TypedNumberIsClampedOrRefusedVisibly) {
    auto* num = new TNumberComboBox(panel);
    auto* next = new wxTextCtrl(panel, wxID_ANY);
    Place({num, next});
    num->SetRange(0, 2000000000, 1);
    ASSERT_FALSE(num->Inner()->HasFlag(wxCB_READONLY));
    num->SetValue(40);
    struct Case {
        const char* typed;
        int32_t value;
    };
    const Case cases[] = {
        {"1234567", 1234567},
        {"2500000000", 2000000000},
        {"99999999999", 2000000000},
        {"-5", 0},
        {"77", 77},
        {"abc", 77},  // refused: the box shows the value again
    };
    wxUIActionSimulator sim;
    for (const Case& c : cases) {
        num->Inner()->SetFocus();
        ASSERT_TRUE(testutil::PumpUntil([&] { return wxWindow::FindFocus() == num->Inner(); }, 2000));
        testutil::Pump(60);
        sim.Char('a', wxMOD_CONTROL);  // the old text goes with the first key
        testutil::Pump(30);
        for (const char* p = c.typed; *p; ++p) {
            const char one[2] = {*p, 0};
            sim.Text(one);
            testutil::Pump(30);
        }
        testutil::Pump(60);
        EXPECT_EQ(num->Text(), c.typed) << "typing is not interrupted";
        EXPECT_EQ(num->Value(), c.value) << c.typed;
        sim.Char(WXK_TAB);
        ASSERT_TRUE(testutil::PumpUntil([&] { return wxWindow::FindFocus() == next; }, 2000)) << c.typed;
        testutil::Pump(30);
        EXPECT_EQ(num->Text(), std::to_string(c.value)) << c.typed;
        EXPECT_EQ(num->Value(), c.value) << c.typed;
    }
}

TEST_F(ComboBoxes, ReadOnlyAndEditableSwitching) {
    auto* num = new TNumberComboBox(panel);
    auto* fmt = new TFileFormatComboBox(panel);
    Place({num, fmt});
    EXPECT_EQ(num->Lines().size(), 11u);
    EXPECT_EQ(num->Text(), "0");
    EXPECT_TRUE(num->Inner()->HasFlag(wxCB_READONLY));
    num->SetValue(7);
    num->SetAllowEditing(true);
    EXPECT_FALSE(num->Inner()->HasFlag(wxCB_READONLY));
    EXPECT_EQ(num->Text(), "7") << "the rebuilt box keeps its line";
    int changes = 0;
    num->OnChange = [&](TComboBoxHost*) { ++changes; };
    Type(num->Inner(), "3");
    EXPECT_EQ(num->Value(), 10) << "a typed number above the range is its maximum";
    EXPECT_EQ(changes, 1);
    Type(num->Inner(), "a");
    EXPECT_EQ(num->Value(), 10);
    num->SetAllowEditing(false);
    EXPECT_TRUE(num->Inner()->HasFlag(wxCB_READONLY));

    EXPECT_EQ(fmt->Extension(), "");
    fmt->SetProfile(ffpImgAllNew);
    EXPECT_TRUE(fmt->Inner()->HasFlag(wxCB_READONLY));
    fmt->SetExtension("TIF");
    EXPECT_EQ(fmt->Text(), "TIF - Tagged Image File Format");
    fmt->SetExtension("xyz");
    EXPECT_EQ(fmt->Extension(), "TIF");
    fmt->SetLanguage(1);
    EXPECT_EQ(fmt->Lines()[0], "JPG - JPEG-Bild");
    EXPECT_EQ(fmt->Extension(), "TIF") << "a language change keeps the choice";
    fmt->SetProfile(ffpTextDefNew);
    EXPECT_FALSE(fmt->Inner()->HasFlag(wxCB_READONLY));
    fmt->SetExtension("csv");
    EXPECT_EQ(fmt->ItemIndex(), -1);
    EXPECT_EQ(fmt->Extension(), "csv");
    testutil::Screenshot(frame, "number_and_format");
}

}  // namespace
