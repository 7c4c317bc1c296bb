#include "controls/SplitterPanelModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A shown panel of the given extent with a 5-pixel splitter and sides of at
// least 50 pixels, at the start position 98.
TSplitterPanelModel Shown(int32_t AExtent) {
    TSplitterPanelModel m;
    m.PanelExtent = AExtent;
    m.WindowCreated();
    return m;
}

TEST(SplitterPanelModel, RoundsHalvesToEvenAndSurvivesNonNumbers) {
    const struct {
        double in;
        int32_t out;
    } cases[] = {{97.5, 98},   {98.5, 98}, {3333.33, 3333}, {565.6, 566}, {-2.5, -2}, {-10000.0, -10000},
                 {std::nan(""), 0}, {std::numeric_limits<double>::infinity(), 0}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(SplitterPanelModel, StartsAtItsPositionOnceTheWindowExists) {
    TSplitterPanelModel m;
    EXPECT_EQ(m.GetSplitterProportionAsInt(), -10000);  // no splitter yet
    m.PanelExtent = 200;
    m.WindowCreated();
    EXPECT_EQ(m.SideAExtent, 98);
    EXPECT_EQ(m.ReadSplitterPosition(), 98);
    EXPECT_DOUBLE_EQ(m.Proportion, (2.5 + 98) / 200);
}

// Each resize behaviour on a 400-pixel panel with the splitter at 98, then
// the panel grown to 800 (and, for the clamp, shrunk to 120 and 90).
TEST(SplitterPanelModel, ResizeBehaviours) {
    const struct {
        TSplitterPanelResizeBehavior behavior;
        int32_t extent;
        int32_t position;
    } cases[] = {
        {rbProportional, 800, 198},  // 800 * 0.25125 - 2.5 = 198.5, to even
        {rbFixedSideA, 800, 98},
        {rbFixedSideB, 800, 498},    // side B keeps its 297 pixels
        {rbMiddle, 800, 398},        // 397.5 to even
        {rbThirdOne, 800, 264},
        {rbThirdTwo, 800, 531},
        {rbThirdOne, 120, 50},       // 37.5 raised to side A's minimum
        {rbThirdTwo, 120, 70},       // 77.5 lowered to leave side B its minimum
        {rbMiddle, 90, 198},         // no room for both minimums: left alone
        {rbProportional, 400, 98},
    };
    for (const auto& c : cases) {
        TSplitterPanelModel m = Shown(400);
        m.SetResizeBehavior(c.behavior);
        const int32_t before = m.SideAExtent;
        m.PanelExtent = c.extent;
        m.Resize();
        EXPECT_EQ(m.Position, c.position) << c.behavior << " " << c.extent;
        EXPECT_EQ(m.SideAExtent, c.position) << c.behavior << " " << c.extent << " from " << before;
        if (c.behavior == rbFixedSideB && c.extent == 800) {
            EXPECT_EQ(m.SideBExtent(), 297);
        }
    }
}

TEST(SplitterPanelModel, ProportionInTenThousandths) {
    TSplitterPanelModel m = Shown(400);
    for (auto [b, v] : {std::pair{rbMiddle, 5000}, {rbThirdOne, 3333}, {rbThirdTwo, 6667}}) {
        TSplitterPanelModel n;  // no window: the stored proportion is reported
        n.SetResizeBehavior(b);
        EXPECT_EQ(n.GetSplitterProportionAsInt(), v);
    }
    m.SetSplitterPosition(150);
    EXPECT_TRUE(m.SetSplitterProportionAsInt(2500));
    EXPECT_EQ(m.Position, 98);  // 400 * 0.25 - 2.5 = 97.5, to even

    for (double refused : {1.0, -0.1, std::nan("")}) {
        EXPECT_FALSE(m.SetSplitterProportion(refused)) << refused;
        EXPECT_EQ(m.Position, 98);
    }
    EXPECT_TRUE(m.SetSplitterProportion(0.0));
    EXPECT_EQ(m.Position, 50);  // accepted, then kept to side A's minimum
}

// What is read back and stored puts the splitter back where it was.
TEST(SplitterPanelModel, ProportionRoundTripsAtSeveralSizes) {
    for (int32_t extent : {200, 401, 777, 1600, 3001}) {
        TSplitterPanelModel m = Shown(extent);
        for (int32_t position = 50; position <= extent - 50; position += 7) {
            m.SetSplitterPosition(position);
            const int32_t stored = m.GetSplitterProportionAsInt();
            m.SetSplitterPosition(position == 50 ? 51 : 50);
            m.SetSplitterProportionAsInt(stored);
            ASSERT_EQ(m.ReadSplitterPosition(), position) << extent << " " << stored;
        }
    }
}

TEST(SplitterPanelModel, PendingProportionBecomesAFixedSize) {
    for (auto [behavior, fixed, position] : {std::tuple{rbFixedSideA, 100, 100}, {rbFixedSideB, 300, 100}}) {
        TSplitterPanelModel m;
        m.PanelExtent = 405;
        m.ResizeBehavior = behavior;
        EXPECT_FALSE(m.SetSplitterProportion(0.25));  // no splitter yet
        EXPECT_DOUBLE_EQ(m.PendingProportion, 0.25);
        m.WindowCreated();
        m.Resize();
        EXPECT_EQ(m.FixedSize, fixed) << behavior;
        EXPECT_EQ(m.Position, position) << behavior;
        EXPECT_LT(m.PendingProportion, 0);
    }
}

TEST(SplitterPanelModel, DraggingSuspendsTheLayoutStep) {
    TSplitterPanelModel m = Shown(400);
    m.DragStarted();
    m.SplitterMoved(150);
    m.PanelExtent = 800;
    m.Resize();
    EXPECT_EQ(m.SideAExtent, 150);
    m.DragEnded();
    m.Resize();
    EXPECT_EQ(m.SideAExtent, RoundHalfEven(800 * (152.5 / 400) - 2.5));
}

TEST(SplitterPanelModel, PositionOutsideThePanelOnlyRereadsTheLayout) {
    TSplitterPanelModel m = Shown(200);
    m.SetSplitterPosition(-5);
    EXPECT_EQ(m.Position, 98);
    EXPECT_EQ(m.SideAExtent, 98);
    m.SetSplitterPosition(500);
    EXPECT_EQ(m.Position, 98);

    m.CanApply = false;  // a collapsed side: nothing to read
    EXPECT_EQ(m.ReadSplitterPosition(), -1);

    TSplitterPanelModel empty = Shown(200);
    empty.PanelExtent = 0;
    EXPECT_DOUBLE_EQ(empty.GetSplitterProportion(), empty.Proportion);
}

TEST(SplitterPanelModel, OpenStateCodes) {
    const struct {
        bool both, a, b;
        int32_t code;
    } cases[] = {{true, false, false, 0}, {true, true, true, 1}, {true, true, false, 2},
                 {true, false, true, 3},  {false, true, true, -1}};
    for (const auto& c : cases) EXPECT_EQ(OpenStateCode(c.both, c.a, c.b), c.code);

    using Steps = std::vector<std::pair<int32_t, bool>>;
    EXPECT_EQ(OpenStateSteps(0), (Steps{{0, false}, {1, false}}));
    EXPECT_EQ(OpenStateSteps(1), (Steps{{0, true}, {1, true}}));
    EXPECT_EQ(OpenStateSteps(2), (Steps{{1, false}, {0, true}}));
    EXPECT_EQ(OpenStateSteps(3), (Steps{{0, false}, {1, true}}));
    EXPECT_TRUE(OpenStateSteps(4).empty());
    EXPECT_TRUE(OpenStateSteps(-1).empty());
}

}  // namespace
