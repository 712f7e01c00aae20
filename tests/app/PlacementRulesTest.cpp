// Where a window's frame goes in the work area, the work area's own left
// and top edges included.
#include <gtest/gtest.h>

#include <ostream>

#include "FramePlacement.h"

using namespace kavlora;

namespace {

struct PlacementCase {
    const char* name;
    QRect workArea;
    QSize frame;
    QPoint bottomRightWithGap2;
    QPoint centred;
    QPoint keptInsideFromOrigin;  ///< KeptInside(0,0)
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PlacementRulesTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementRulesTest, FramePlaces) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(BottomRightOf(c.workArea, c.frame, 2), c.bottomRightWithGap2);
    EXPECT_EQ(CentreOf(c.workArea, c.frame), c.centred);
    EXPECT_EQ(KeptInside({0, 0}, c.frame, c.workArea), c.keptInsideFromOrigin);
    // A place already inside stays as it is.
    const QPoint inside = KeptInside(c.bottomRightWithGap2, c.frame, c.workArea);
    if (c.frame.width() <= c.workArea.width() && c.frame.height() <= c.workArea.height()) {
        EXPECT_EQ(inside, c.bottomRightWithGap2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementRulesTest,
    ::testing::Values(
        // Task bar 30 high at the bottom of 1024 x 768, the main window's design size.
        PlacementCase{"TaskBarAtTheBottom", {0, 0, 1024, 738}, {285, 162}, {737, 576}, {369, 288}, {0, 0}},
        // Task bar at the left or top: the corner stays the work area's.
        PlacementCase{"TaskBarAtTheLeft", {40, 0, 984, 768}, {237, 151}, {785, 617}, {413, 308}, {40, 0}},
        PlacementCase{"TaskBarAtTheTop", {0, 30, 1024, 738}, {237, 151}, {785, 617}, {393, 323}, {0, 30}},
        PlacementCase{"SecondScreenToTheRight", {1920, 0, 1280, 1024}, {771, 509}, {2427, 515}, {2174, 257},
                      {1920, 0}},
        // Larger than the work area: the top-left corner, with the title bar, inside.
        PlacementCase{"LargerThanTheWorkArea", {0, 0, 640, 480}, {771, 509}, {-133, -29}, {-65, -14}, {0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PlacementRulesTest, KeptInsideMovesOnlyAsFarAsNeeded) {
    const QRect workArea(40, 30, 964, 713);
    EXPECT_EQ(KeptInside({900, 700}, {285, 162}, workArea), QPoint(719, 581));
    EXPECT_EQ(KeptInside({10, 300}, {285, 162}, workArea), QPoint(40, 300));
    EXPECT_EQ(KeptInside({-500, -500}, {1200, 900}, workArea), QPoint(40, 30));
}

}  // namespace
