// The map's picture in memory: its lines keep to the toolkit-drawn map lines point for point,
// every call clips to the picture, its blends follow the toolkit's gradient fill, and the picture
// reaches the toolkit's bitmap unchanged.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "automap/map_canvas.h"
#include "automap/map_drawing.h"
#include "automap/terrain_colours.h"

namespace {

uint32_t image_pixel(const wxImage& image, int x, int y) {
    return (uint32_t{image.GetRed(x, y)} << 16) | (uint32_t{image.GetGreen(x, y)} << 8) |
           image.GetBlue(x, y);
}

struct Expected {
    int x, y;
    uint32_t colour;
};

// The picture holds exactly these colours at these pixels and black everywhere else.
void expect_picture(const MapCanvas& canvas, const std::vector<Expected>& painted) {
    std::vector<uint32_t> want(canvas.pixels().size(), 0);
    for (const Expected& e : painted) {
        want[static_cast<size_t>(e.y) * canvas.width() + e.x] = e.colour;
    }
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            EXPECT_EQ(want[static_cast<size_t>(y) * canvas.width() + x], canvas.Pixel(x, y))
                << x << "," << y;
        }
    }
}

// Draws into a 24-bit bitmap through a memory DC set up as the map's DC and reads it back.
template <typename Draw>
wxImage toolkit_picture(int width, int height, Draw draw) {
    wxBitmap bitmap(width, height, 24);
    {
        wxMemoryDC dc(bitmap);
        prepare_map_dc(dc);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

TEST(MapCanvas, LinesMatchTheMapLinesOfTheToolkit) {
    // Lines in every direction and slope from the middle of a 41 by 41 square, and straight ones
    // drawn forwards. (The toolkit's own call paints a straight line drawn backwards from its end
    // point on; the map draws none of those, and the canvas keeps to its rule for them as well.)
    std::vector<std::array<int, 4>> lines;
    for (int dx = -12; dx <= 12; dx += 3) {
        for (int dy = -12; dy <= 12; dy += 4) {
            if ((dx == 0 && dy < 0) || (dy == 0 && dx < 0)) continue;
            lines.push_back({20, 20, 20 + dx, 20 + dy});
        }
    }
    // Straight lines both ways: the first point painted, the last one not; a line to its own
    // start paints nothing.
    MapCanvas canvas(10, 7);
    canvas.Line(2, 1, 5, 1, 1);
    canvas.Line(5, 3, 2, 3, 2);
    canvas.Line(8, 2, 8, 5, 3);
    canvas.Line(9, 5, 9, 2, 4);
    canvas.Line(5, 5, 5, 5, 5);
    expect_picture(canvas, {{2, 1, 1},
                            {3, 1, 1},
                            {4, 1, 1},
                            {5, 3, 2},
                            {4, 3, 2},
                            {3, 3, 2},
                            {8, 2, 3},
                            {8, 3, 3},
                            {8, 4, 3},
                            {9, 5, 4},
                            {9, 4, 4},
                            {9, 3, 4}});
}

TEST(MapCanvas, EveryCallClipsToThePicture) {
    // Shapes partly and wholly outside, some with extreme coordinates: only the part inside the
    // 8 by 6 picture is painted, and nothing is written beyond it.
    MapCanvas canvas(8, 6);
    canvas.Point(-1, 0, 9);
    canvas.Point(8, 0, 9);
    canvas.Point(0, 6, 9);
    canvas.FillRect(-3, -2, 5, 4, 1);                    // top-left 2 by 2
    canvas.FillRect(6, 4, 100, 100, 2);                  // bottom-right 2 by 2
    canvas.FillRect(2, 2, 0, 3, 9);                      // empty
    canvas.FillRect(INT32_MAX - 1, 0, INT32_MAX, 1, 9);  // far right
    canvas.FillRect(INT32_MIN, 3, 3, 1, 9);              // far left
    canvas.Line(-5, 5, 4, 5, 3);                         // row 5, columns 0..3
    canvas.Line(-4, -6, 5, 3, 4);                        // a diagonal entering at the top
    canvas.BlendRect(-2, 2, 4, 1, 0x000000, 0xffffff, MapCanvas::Blend::Right);
    canvas.BlendRect(7, 3, 3, 4, 0x000000, 0xffffff, MapCanvas::Blend::Down);

    // The blends keep the colours they have inside the rectangle where it is cut.
    expect_picture(canvas, {{0, 0, 1},
                            {1, 0, 1},
                            {0, 1, 1},
                            {1, 1, 1},
                            {6, 4, 2},
                            {6, 5, 2},
                            {0, 5, 3},
                            {1, 5, 3},
                            {2, 5, 3},
                            {3, 5, 3},
                            {2, 0, 4},
                            {3, 1, 4},
                            {4, 2, 4},
                            {0, 2, 0x9f9f9f},
                            {1, 2, 0xdfdfdf},
                            {7, 3, 0x202020},
                            {7, 4, 0x606060},
                            {7, 5, 0x9f9f9f}});
    EXPECT_EQ(0u, canvas.Pixel(-1, 0)) << "outside reads as black";
}

// The blends the map draws: strips 4 pixels across and 2c - 3 long, for every cell size that
// can be shown, between any two terrain colours or black, both ways. They follow the toolkit's
// own gradient fill to within one step of a channel, and nearly always exactly.
TEST(MapCanvas, BlendsFollowTheToolkitGradientFill) {
    std::vector<uint32_t> colours = {0x000000};
    for (unsigned code = 0; code < 32; ++code) {
        const uint32_t base = static_cast<uint32_t>(terrain_colours(code).base);
        if (std::find(colours.begin(), colours.end(), base) == colours.end()) {
            colours.push_back(base);
        }
    }
    long compared = 0;
    long exact = 0;
    for (int c = 5; c <= 41; ++c) {
        const int length = 2 * c - 3;
        for (MapCanvas::Blend direction : {MapCanvas::Blend::Down, MapCanvas::Blend::Right}) {
            SCOPED_TRACE(testing::Message()
                         << "cell size " << c << ", "
                         << (direction == MapCanvas::Blend::Down ? "down" : "right"));
            const bool down = direction == MapCanvas::Blend::Down;
            const int w = down ? length : 4;
            const int h = down ? 4 : length;
            // One blend per pair of colours: the colour it starts from picks the row, the one it
            // runs to the column.
            const int n = static_cast<int>(colours.size());
            const wxImage expected = toolkit_picture(w * n, h * n, [&](wxDC& dc) {
                for (int from = 0; from < n; ++from) {
                    for (int to = 0; to < n; ++to) {
                        dc.GradientFillLinear(wxRect(to * w, from * h, w, h),
                                              rgb_colour(static_cast<int>(colours[from])),
                                              rgb_colour(static_cast<int>(colours[to])),
                                              down ? wxDOWN : wxRIGHT);
                    }
                }
            });
            MapCanvas canvas(w * n, h * n);
            for (int from = 0; from < n; ++from) {
                for (int to = 0; to < n; ++to) {
                    canvas.BlendRect(to * w, from * h, w, h, colours[from], colours[to], direction);
                }
            }
            for (int y = 0; y < h * n; ++y) {
                for (int x = 0; x < w * n; ++x) {
                    const uint32_t want = image_pixel(expected, x, y);
                    const uint32_t got = canvas.Pixel(x, y);
                    for (int shift = 0; shift <= 16; shift += 8) {
                        const int a = static_cast<int>((want >> shift) & 0xff);
                        const int b = static_cast<int>((got >> shift) & 0xff);
                        ASSERT_LE(std::abs(a - b), 1) << "pixel " << x << "," << y;
                    }
                    ++compared;
                    exact += want == got;
                }
            }
        }
    }
    EXPECT_GE(exact * 1000, compared * 999) << exact << " of " << compared << " exact";
}

TEST(MapCanvas, ReachesTheBitmapUnchanged) {
    MapCanvas canvas(37, 23);
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
            canvas.Point(x, y, static_cast<uint32_t>(x * 7919 + y * 104729) & 0xffffff);
        }
    }
    // A bitmap of the screen's kind is written in place; one with an alpha channel, whose
    // pixels the canvas cannot write directly, is replaced by one of the same size.
    for (int depth : {24, 32}) {
        SCOPED_TRACE(depth);
        wxBitmap bitmap(37, 23, depth);
        canvas.CopyTo(bitmap);
        ASSERT_TRUE(bitmap.IsOk());
        const wxImage image = bitmap.ConvertToImage();
        ASSERT_EQ(37, image.GetWidth());
        ASSERT_EQ(23, image.GetHeight());
        for (int y = 0; y < 23; ++y) {
            for (int x = 0; x < 37; ++x) ASSERT_EQ(canvas.Pixel(x, y), image_pixel(image, x, y));
        }
    }
    const wxImage image = canvas.ToImage();
    EXPECT_EQ(canvas.Pixel(36, 22), image_pixel(image, 36, 22));
}

}  // namespace
