/*
 * Pins down the conversion between world coordinates and the integer hundredths that Clipper paths
 * use, where 1.23 in the world is 123 units. Going to integers truncates and saturates; coming
 * back divides the units by a hundred, so a round trip can lose anything finer than 0.01.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ground/Convert.h"

namespace df {
namespace {

using Utils::Convert;

TEST(ConvertTest, IntUnitsTruncateASinglePrecisionProduct) {
    struct Case {
        float world;
        int64_t expected;
    };
    // 0.29f * 100 is 28.99999916 in double but rounds to 29 in float: the float product decides.
    const Case cases[] = {
        {0.0f, 0},     {0.29f, 29},     {0.57f, 57}, {1.15f, 115}, {-0.29f, -29},
        {1.239f, 123}, {-1.239f, -123}, {0.006f, 0}, {-0.006f, 0}, {12345.67f, 1234567},
    };
    // Truncation is toward zero on both sides: -1.239 gives -123, where rounding down would give
    // -124.
    for (const Case& c : cases) EXPECT_EQ(Convert::ToIntUnits(c.world), c.expected) << c.world;
}

TEST(ConvertTest, IntUnitsOfNonFiniteValuesDoNotOverflow) {
    EXPECT_EQ(Convert::ToIntUnits(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Convert::ToIntUnits(std::numeric_limits<float>::infinity()), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Convert::ToIntUnits(-std::numeric_limits<float>::infinity()), std::numeric_limits<int64_t>::min());
    // A finite value can overflow as well: 1e30 times 100 is far above the int64 limit of about
    // 9.2e18, so it is clamped like infinity.
    EXPECT_EQ(Convert::ToIntUnits(1e30f), std::numeric_limits<int64_t>::max());
}

TEST(ConvertTest, PointsAndArraysConvertBothWays) {
    EXPECT_FLOAT_EQ(Convert::ToFloatUnits(123), 1.23f);
    EXPECT_FLOAT_EQ(Convert::ToFloatUnits(-5), -0.05f);

    const ClipperLib::IntPoint p = Convert::ToIntPoint({1.239f, -0.57f});
    EXPECT_EQ(p.X, 123);
    EXPECT_EQ(p.Y, -57);
    const Vec2 back = Convert::ToVector2(p);
    EXPECT_FLOAT_EQ(back.x, 1.23f);
    EXPECT_FLOAT_EQ(back.y, -0.57f);

    const ClipperLib::Path path = {{0, 0}, {250, -100}, {-3, 7}};
    const std::vector<Vec2> fromPath = Convert::ToVector2Array(path);
    ASSERT_EQ(fromPath.size(), 3u);
    EXPECT_FLOAT_EQ(fromPath[1].x, 2.5f);
    EXPECT_FLOAT_EQ(fromPath[1].y, -1.0f);
    EXPECT_FLOAT_EQ(fromPath[2].x, -0.03f);

    // The Vec3 overload only drops z and does not scale: (1, 2, 3) becomes (1, 2), not hundredths.
    const std::vector<Vec2> fromVectors = Convert::ToVector2Array(std::vector<Vec3>{{1, 2, 3}, {-4, 5, -6}});
    ASSERT_EQ(fromVectors.size(), 2u);
    EXPECT_EQ(fromVectors[0], Vec2(1, 2));
    EXPECT_EQ(fromVectors[1], Vec2(-4, 5));
    EXPECT_TRUE(Convert::ToVector2Array(ClipperLib::Path{}).empty());
}

}  // namespace
}  // namespace df
