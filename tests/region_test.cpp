#include "region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vl {
namespace {

TEST(RegionRect, ExactlyTheRectanglePixels) {
    const Region r = Region::FromRect({2, 3, 7, 9});
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(r.contains(x, y), x >= 2 && x < 7 && y >= 3 && y < 9) << x << "," << y;
        }
    }
    EXPECT_TRUE(Region::FromRect({7, 3, 2, 9}).isEmpty());
    EXPECT_TRUE(Region::FromRect({2, 9, 7, 3}).isEmpty());
    EXPECT_TRUE(Region::FromRect({2, 3, 2, 9}).isEmpty());
    EXPECT_TRUE(Region().isEmpty());
}

enum class Side { Inside, Outside, Boundary };

// Where the centre of pixel (x, y) lies relative to a convex polygon, worked out in doubled
// coordinates so that the test stays in integers.
Side Classify(const std::vector<Point>& polygon, int x, int y) {
    const long px = 2L * x + 1;
    const long py = 2L * y + 1;
    int positive = 0;
    int negative = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i];
        const Point b = polygon[(i + 1) % polygon.size()];
        const long cross = (2L * b.x - 2L * a.x) * (py - 2L * a.y) - (2L * b.y - 2L * a.y) * (px - 2L * a.x);
        if (cross > 0) ++positive;
        if (cross < 0) ++negative;
    }
    if (positive == static_cast<int>(polygon.size())) return Side::Inside;
    if (negative > 0) return Side::Outside;
    return Side::Boundary;
}

struct ShapeCase {
    const char* name;
    std::vector<Point> (*vertices)(int w, int h);
    std::vector<Point> cutCorners;  // corner pixels of the cuts, for a 40 x 23 shape
};

std::vector<Point> Bevel(int w, int h) {
    return {{0, 1}, {1, 0}, {w - 1, 0}, {w, 1}, {w, h - 2}, {w - 2, h}, {2, h}, {0, h - 2}};
}

std::vector<Point> WideBevel(int w, int h) {
    return {{0, 2}, {2, 0}, {w - 3, 0}, {w, 3}, {w, h - 3}, {w - 3, h}, {4, h}, {0, h - 4}};
}

TEST(RegionPolygon, BevelsKeepTheirCutCornersOutside) {
    constexpr int W = 40;
    constexpr int H = 23;
    const ShapeCase cases[] = {
        {"bevel", Bevel, {{0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}}},
        {"wide bevel",
         WideBevel,
         {{0, 0},
          {W - 1, 0},
          {W - 2, 0},
          {W - 1, 1},
          {W - 1, H - 1},
          {W - 2, H - 1},
          {W - 1, H - 2},
          {0, H - 1},
          {1, H - 1},
          {2, H - 1},
          {0, H - 2},
          {1, H - 2},
          {0, H - 3}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Point> polygon = c.vertices(W, H);
        const Region region = Region::FromPolygon(polygon);
        for (Point p : c.cutCorners) EXPECT_FALSE(region.contains(p.x, p.y)) << p.x << "," << p.y;
        for (Point p : std::vector<Point>{{W / 2, 0}, {0, H / 2}, {W - 1, H / 2}, {W / 2, H - 1}}) {
            EXPECT_TRUE(region.contains(p.x, p.y)) << p.x << "," << p.y;
        }
        // Pixels whose centres are clearly inside or outside follow the geometry; only those
        // with the centre on an edge may go either way.
        for (int y = -2; y < H + 2; ++y) {
            for (int x = -2; x < W + 2; ++x) {
                const Side side = Classify(polygon, x, y);
                if (side == Side::Boundary) continue;
                EXPECT_EQ(region.contains(x, y), side == Side::Inside) << x << "," << y;
            }
        }
    }
}

TEST(RegionPolygon, EvenOddRuleLeavesTheInnerSquareOut) {
    // Both squares run the same way round, so a non-zero winding rule would fill the inner one.
    const std::vector<Point> squares = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                                        {3, 3}, {7, 3},  {7, 7},   {3, 7},  {3, 3}};
    const Region r = Region::FromPolygon(squares);
    EXPECT_TRUE(r.contains(1, 5));
    EXPECT_TRUE(r.contains(8, 8));
    EXPECT_FALSE(r.contains(5, 5));
    EXPECT_FALSE(r.contains(4, 4));
    EXPECT_FALSE(r.contains(11, 5));
    EXPECT_TRUE(Region::FromPolygon(std::vector<Point>{{0, 0}, {5, 5}}).isEmpty());
}

TEST(RegionRoundRect, CornersCutEdgesKept) {
    constexpr int W = 40;
    constexpr int H = 23;
    // The shape covers 0 to W by 0 to H with 18 x 18 corner ellipses.
    const Region r = Region::FromRoundRect(0, 0, W + 1, H + 1, 18, 18);
    for (Point p : std::vector<Point>{{0, 0}, {W, 0}, {0, H}, {W, H}, {1, 1}, {W - 1, H - 1}}) {
        EXPECT_FALSE(r.contains(p.x, p.y)) << p.x << "," << p.y;
    }
    for (Point p : std::vector<Point>{{W / 2, 0}, {0, H / 2}, {W, H / 2}, {W / 2, H}, {W / 2, H / 2}}) {
        EXPECT_TRUE(r.contains(p.x, p.y)) << p.x << "," << p.y;
    }

    const double a = 9.0;
    const double b = 9.0;
    for (int y = -1; y <= H + 1; ++y) {
        for (int x = -1; x <= W + 1; ++x) {
            // Distance of the pixel centre from the nearest corner ellipse, in units of its radii.
            const double cx = x + 0.5;
            const double cy = y + 0.5;
            const double ex = std::max({a - cx, cx - (W + 1 - a), 0.0}) / a;
            const double ey = std::max({b - cy, cy - (H + 1 - b), 0.0}) / b;
            const double d = ex * ex + ey * ey;
            const bool inBox = x >= 0 && x <= W && y >= 0 && y <= H;
            if (!inBox || d > 1.1) {
                EXPECT_FALSE(r.contains(x, y)) << x << "," << y;
            } else if (d < 0.9) {
                EXPECT_TRUE(r.contains(x, y)) << x << "," << y;
            }
            // The shape is the same seen from every corner.
            EXPECT_EQ(r.contains(x, y), r.contains(W - x, y)) << x << "," << y;
            EXPECT_EQ(r.contains(x, y), r.contains(x, H - y)) << x << "," << y;
        }
    }
}

TEST(RegionRoundRect, DegenerateEllipsesAndRectangles) {
    const Region square = Region::FromRoundRect(2, 3, 7, 9, 0, 0);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(square.contains(x, y), x >= 2 && x < 7 && y >= 3 && y < 9) << x << "," << y;
        }
    }
    // An ellipse larger than the rectangle is cut down to it: an ellipse-like blob, corners out.
    const Region blob = Region::FromRoundRect(0, 0, 20, 10, 100, 100);
    EXPECT_TRUE(blob.contains(10, 5));
    EXPECT_TRUE(blob.contains(10, 0));
    EXPECT_TRUE(blob.contains(0, 5));
    EXPECT_FALSE(blob.contains(0, 0));
    EXPECT_FALSE(blob.contains(19, 9));
    EXPECT_FALSE(blob.contains(20, 5));
    EXPECT_TRUE(Region::FromRoundRect(5, 0, 2, 10, 4, 4).isEmpty());
    EXPECT_TRUE(Region::FromRoundRect(0, 5, 10, 5, 4, 4).isEmpty());
}

}  // namespace
}  // namespace vl
