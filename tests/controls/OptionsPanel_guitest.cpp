#include "controls/OptionsPanel.h"

#include "controls/ControlsFixture.h"

namespace {

using OptionsPanel = ControlWindow;

TEST_F(OptionsPanel, ColumnsWidthsAndValues) {
    auto* op = new TOptionsPanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(360, 50));
    op->Columns = 3;
    op->FixedControlWidth = 1;
    op->UseValueStrAll = true;
    int changes = 0;
    op->OnChange = [&](wxObject* s) {
        EXPECT_EQ(s, op);
        ++changes;
    };
    op->SetOptions("all", "text;image;audio;video;document;font;other", "Text,Image,Audio,Video,Document,Font");
    testutil::Pump(50);
    ASSERT_EQ(op->OptionCount(), 7);
    EXPECT_EQ(op->RowCount(), 3);
    EXPECT_EQ(op->Box(6)->GetLabel(), "other");
    EXPECT_EQ(op->Box(0)->GetParent(), op->Box(2)->GetParent());
    EXPECT_NE(op->Box(2)->GetParent(), op->Box(3)->GetParent());
    const int widest = op->Box(0)->GetMinSize().x;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(op->BoxLeftSpacing(i), i % 3 ? 10 : 0) << i;
        EXPECT_EQ(op->Box(i)->GetMinSize().x, widest) << i;
        EXPECT_GE(widest, op->Box(i)->GetBestSize().x) << i;
    }
    EXPECT_EQ(op->GetCheckedValuesAsString(";"), "all");
    testutil::Screenshot(frame, "options_panel");

    // a real click on "Image"
    ClickAt(op->Box(1), 8, op->Box(1)->GetSize().y / 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(op->GetCheckedValuesAsString(";"), "text;audio;video;document;font;other");

    op->Columns = 1;  // only the next SetOptions uses it
    EXPECT_EQ(op->RowCount(), 3);
    op->SetOptions("b", "a,b", "");
    EXPECT_EQ(op->RowCount(), 0);
    EXPECT_EQ(op->GetChildren().size(), 2u);  // the earlier boxes are gone
    EXPECT_EQ(op->GetCheckedValuesAsString(","), "b");
    EXPECT_LT(op->Box(0)->GetPosition().y, op->Box(1)->GetPosition().y);  // stacked
    op->Columns = 0;
    op->SetOptions("", "a,b,c", "");
    EXPECT_EQ(op->Box(0)->GetPosition().y, op->Box(2)->GetPosition().y);  // one line
    EXPECT_LT(op->Box(0)->GetPosition().x, op->Box(2)->GetPosition().x);
}

TEST_F(OptionsPanel, PopupSelectsAndDeselectsEveryBox) {
    auto* op = new TOptionsPanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(300, 50));
    EXPECT_EQ(op->BuildPopupMenu(), nullptr);
    op->SetShowPopUpMenuSelectAll(true);
    op->SetPopUpMenuCaptions("Alle", "Keine");
    op->SetOptions("a,b,c", "a,b,c", "");
    int changes = 0;
    op->OnChange = [&](wxObject*) { ++changes; };

    auto labels = [&] {
        std::string s;
        const std::unique_ptr<wxMenu> menu = op->BuildPopupMenu();
        for (wxMenuItem* item : menu->GetMenuItems()) s += item->GetItemLabelText().utf8_string() + ";";
        return s;
    };
    EXPECT_EQ(labels(), "Keine;");  // everything ticked
    op->PopupMenuClick(2);
    EXPECT_EQ(changes, 3);  // one per box
    EXPECT_EQ(op->GetCheckedValuesAsString(","), "");
    EXPECT_EQ(labels(), "Alle;");
    op->Box(1)->SetValue(true);
    EXPECT_EQ(labels(), "Alle;Keine;");
    op->PopupMenuClick(1);
    EXPECT_EQ(changes, 5);  // only the boxes that changed
    EXPECT_EQ(op->GetCheckedValuesAsString(","), "a,b,c");
    op->SetShowPopUpMenuSelectAll(false);
    EXPECT_EQ(op->BuildPopupMenu(), nullptr);
}

}  // namespace
