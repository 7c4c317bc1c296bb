#include "controls/DateTimeEdit.h"

#include "controls/ControlsFixture.h"

namespace {

class DateTimeEditWindow : public ControlWindow {
protected:
    void SetUp() override {
        ControlWindow::SetUp();
        edit = new TDateTimeEdit(panel, wxID_ANY, "dd.mm.yyyy", "hh:nn:ss");
        edit->SetSize(10, 10, 250, -1);
        edit->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("20240229153000");
        edit->SetFocus();
        ASSERT_TRUE(testutil::WaitFor("the focus in the date field", [this] { return wxWindow::FindFocus() == edit; }));
        testutil::Pump(60);
    }
    void Type(const char* text, long at) {
        edit->SetInsertionPoint(at);
        wxUIActionSimulator sim;
        for (const char* p = text; *p; ++p) {
            const char c[2] = {*p, 0};
            sim.Text(c);
            testutil::Pump(30);
        }
        testutil::Pump(60);
    }
    TDateTimeEdit* edit = nullptr;
};

TEST_F(DateTimeEditWindow, TypingOverwritesSlots) {
    EXPECT_EQ(edit->EditMask(), "!99.99.9999 99:99:99;1;_");
    EXPECT_EQ(edit->GetValue(), "29.02.2024 15:30:00");
    int changes = 0;
    edit->OnChange = [&](wxObject*) { ++changes; };
    Type("1011", 0);
    EXPECT_EQ(edit->GetValue(), "10.11.2024 15:30:00");
    EXPECT_EQ(changes, 4) << "one change per keystroke";
    EXPECT_EQ(edit->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), "20241110153000");
    Type("1", 0);
    EXPECT_EQ(changes, 4) << "a digit over the same digit changes nothing";
    Type("x/", 6);
    EXPECT_EQ(edit->GetValue(), "10.11.2024 15:30:00") << "no letters, no foreign literals";
    EXPECT_EQ(changes, 4);
}

TEST_F(DateTimeEditWindow, InvalidDatesAreRefused) {
    TDateTime reported = 0;
    int reports = 0;
    edit->OnDateTimeChange = [&](wxObject*, TDateTime v) {
        reported = v;
        ++reports;
    };
    Type("31", 0);  // 31.02.2024 has no such day
    EXPECT_EQ(edit->GetValue(), "31.02.2024 15:30:00");
    EXPECT_EQ(edit->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), "20240229153000");
    edit->EditingDone();
    EXPECT_EQ(edit->GetValue(), "29.02.2024 15:30:00") << "the held value is shown again";
    EXPECT_EQ(reports, 0);

    // Backspace leaves blanks, which are no date either.
    edit->SetInsertionPoint(2);
    wxUIActionSimulator sim;
    sim.Char(WXK_BACK);
    testutil::Pump(60);
    EXPECT_EQ(edit->GetValue(), "2_.02.2024 15:30:00");
    EXPECT_EQ(edit->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), "20240229153000");
    edit->EditingDone();
    EXPECT_EQ(edit->GetValue(), "29.02.2024 15:30:00");

    edit->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("2024");
    EXPECT_EQ(edit->GetValue(), "29.02.2024 15:30:00");
    testutil::Screenshot(frame, "date_time_edit");
}

}  // namespace
