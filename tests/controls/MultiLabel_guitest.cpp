#include "controls/MultiLabel.h"

#include "controls/ControlsFixture.h"

namespace {

using MultiLabelWindow = ControlWindow;

TEST_F(MultiLabelWindow, DrawsThreeTextsAndMirrors) {
    auto* label = new TMultiLabel(panel);
    label->SetPosition({10, 10});
    testutil::Pump(60);
    EXPECT_EQ(label->GetSize(), wxSize(200, 25));
    auto layout = label->CurrentLayout();
    EXPECT_EQ(layout.Near.Text, "Left");
    EXPECT_EQ(layout.Center.Text, "Center");
    EXPECT_EQ(layout.Far.Text, "Right");
    EXPECT_EQ(layout.Near.X, 0);

    label->SetRightToLeft(true);
    layout = label->CurrentLayout();
    EXPECT_EQ(layout.Near.Text, "Right") << "CaptionRight at the left edge";
    label->SetRightToLeft(false);

    label->SetCaptionCenter("");
    label->SetCaptionLeft("/home/somebody/pictures/holidays/beach.png");
    label->SetWordWrapLeft(mwtMinimizeFileName);
    layout = label->CurrentLayout();
    EXPECT_NE(layout.Near.Text.find("..."), std::string::npos);
    EXPECT_NE(layout.Near.Text.find("beach.png"), std::string::npos);
    EXPECT_EQ(layout.Far.Text, "Right");
    testutil::Screenshot(frame, "multi_label");
}

}  // namespace
