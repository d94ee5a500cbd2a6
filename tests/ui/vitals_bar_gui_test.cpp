// The hit-point, mana and movement gauges: exact pixels of a 600-pixel bar, clamped fills, when
// nothing is drawn, and which label form is chosen for the room left beside each gauge.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <climits>
#include <memory>
#include <string>

#include "core/settings.h"
#include "tests/ui/main_frame_fixture.h"
#include "ui/main_frame.h"
#include "ui/vitals_bar.h"

namespace {

// A 600 by 28 client area: sections of 200, gauges of 100 at x = 10, 210 and 410, gauge top 7,
// gauge height 14, middle line at y = 14, uprights from y = 6 to 22 (end point excluded), labels
// from x = 111, 311, 511.
constexpr int kWidth = 600;
constexpr int kHeight = 28;
constexpr int kGaugeLeft[3] = {10, 210, 410};
constexpr int kGaugeLength = 100;
constexpr int kFillRow = 10;  // inside the fill, above the middle line
constexpr int kMiddleRow = 14;

const wxColour kBlack(0, 0, 0);
const wxColour kWhite(255, 255, 255);
const wxColour kFill[3] = {wxColour(0x80, 0x00, 0x00), wxColour(0x00, 0x40, 0xa0),
                           wxColour(0xc0, 0xc0, 0x00)};

std::string Hex(const wxColour& c) {
    return c.GetAsString(wxC2S_HTML_SYNTAX).Lower().ToStdString();
}

class VitalsBarPaint : public testing::Test {
protected:
    void SetUp() override {
        if (output_font == nullptr) {
            output_font =
                new wxFont(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
        }
        parent_ = new wxFrame(nullptr, wxID_ANY, "vitals");
        bar_ = new VitalsBar;
        ASSERT_TRUE(bar_->Create(parent_, wxID_ANY));
    }

    void TearDown() override { parent_->Destroy(); }

    void Set(int hp, int hp_max, int mana, int mana_max, int moves, int moves_max) {
        bar_->hp = hp;
        bar_->hp_max = hp_max;
        bar_->mana = mana;
        bar_->mana_max = mana_max;
        bar_->moves = moves;
        bar_->moves_max = moves_max;
    }

    wxImage Paint(bool logged_in, int width = kWidth, int height = kHeight) {
        wxBitmap bitmap(width, height, 24);
        {
            wxMemoryDC dc(bitmap);
            // Start from grey so a missing background clear shows.
            dc.SetBackground(wxBrush(wxColour(0x55, 0x55, 0x55)));
            dc.Clear();
            bar_->PaintBar(dc, width, height, logged_in);
        }
        return bitmap.ConvertToImage();
    }

    static std::string At(const wxImage& image, int x, int y) {
        return Hex(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
    }

    static bool AllBlack(const wxImage& image) {
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                if (At(image, x, y) != "#000000") return false;
            }
        }
        return true;
    }

    wxFrame* parent_ = nullptr;
    VitalsBar* bar_ = nullptr;
};

TEST_F(VitalsBarPaint, CreatedEmptyAndResetDrawNothing) {
    EXPECT_EQ(bar_->GetName(), "panel");
    EXPECT_EQ(bar_->GetBackgroundStyle(), wxBG_STYLE_CUSTOM);
    EXPECT_TRUE(bar_->HasFlag(wxSUNKEN_BORDER));
    EXPECT_TRUE(AllBlack(Paint(true)));

    Set(50, 100, 50, 100, 50, 100);
    bar_->ResetValues();
    EXPECT_EQ(bar_->hp, -1);
    EXPECT_EQ(bar_->hp_max, 1);
    EXPECT_EQ(bar_->moves, -1);
    EXPECT_EQ(bar_->moves_max, 1);
    EXPECT_TRUE(AllBlack(Paint(true)));
}

TEST_F(VitalsBarPaint, OnlyBlackWhileLoggedOutOrWithNothingAboveZero) {
    struct Case {
        const char* name;
        bool logged_in;
        int hp, mana, moves;
    } cases[] = {
        {"logged out", false, 50, 50, 50},
        {"all zero", true, 0, 0, 0},
        {"all negative", true, -5, -1, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.hp, 100, c.mana, 100, c.moves, 100);
        EXPECT_TRUE(AllBlack(Paint(c.logged_in)));
    }
}

TEST_F(VitalsBarPaint, OutlinesSitOnePixelOutsideEachGauge) {
    Set(0, 100, 0, 100, 5, 0);  // one positive value is enough to draw everything
    const wxImage image = Paint(true);
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(g);
        const int x = kGaugeLeft[g];
        for (int y = 6; y <= 21; ++y) {
            EXPECT_EQ(At(image, x - 1, y), "#ffffff") << "left upright y=" << y;
            EXPECT_EQ(At(image, x + kGaugeLength, y), "#ffffff") << "right upright y=" << y;
        }
        // Whether a line's end point (y = 22) is painted is the toolkit's choice.
        EXPECT_EQ(At(image, x - 1, 5), "#000000");
        EXPECT_EQ(At(image, x - 1, 23), "#000000");
        EXPECT_EQ(At(image, x + kGaugeLength + 1, kMiddleRow), "#000000");
        EXPECT_EQ(At(image, x - 2, kMiddleRow), "#000000");
    }
    // Hit points and mana are empty: the middle line runs along the whole track.
    for (int g = 0; g < 2; ++g) {
        for (int x = kGaugeLeft[g]; x < kGaugeLeft[g] + kGaugeLength; ++x) {
            ASSERT_EQ(At(image, x, kMiddleRow), "#ffffff") << "gauge " << g << " x=" << x;
            ASSERT_EQ(At(image, x, kFillRow), "#000000") << "gauge " << g << " x=" << x;
        }
    }
    // Movement 5 of maximum 0 counts as 5 of 1: full.
    EXPECT_EQ(At(image, 410, kFillRow), Hex(kFill[2]));
    EXPECT_EQ(At(image, 509, kFillRow), Hex(kFill[2]));
}

TEST_F(VitalsBarPaint, FillsAreProportionalAndClamped) {
    struct Case {
        const char* name;
        int current, maximum;
        int filled;  // pixels from the gauge's left end
    } cases[] = {
        {"half", 50, 100, 50},
        {"full", 100, 100, 100},
        {"above maximum", 150, 100, 100},
        {"negative", -20, 100, 0},
        {"maximum zero", 1, 0, 100},
        {"maximum negative", 1, -7, 100},
        {"truncated toward zero", 2, 3, 66},
        {"huge values need 64 bits", INT_MAX, INT_MAX, 100},
        {"huge maximum", 1, INT_MAX, 0},
        {"most negative", INT_MIN, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VitalsBar::FillLength(kGaugeLength, c.current, c.maximum), c.filled);
        // The same value on all three gauges, with mana keeping the bar drawn for empty fills.
        Set(c.current, c.maximum, c.current, c.maximum, c.current > 0 ? c.current : 1, c.maximum);
        const wxImage image = Paint(true);
        for (int g = 0; g < 2; ++g) {
            const int left = kGaugeLeft[g];
            if (c.filled > 0) {
                EXPECT_EQ(At(image, left, kFillRow), Hex(kFill[g])) << "gauge " << g;
                EXPECT_EQ(At(image, left + c.filled - 1, 7), Hex(kFill[g])) << "gauge " << g;
                EXPECT_EQ(At(image, left + c.filled - 1, 20), Hex(kFill[g])) << "gauge " << g;
                EXPECT_EQ(At(image, left + c.filled - 1, kMiddleRow), Hex(kFill[g]))
                    << "the fill covers the middle line, gauge " << g;
            }
            if (c.filled < kGaugeLength) {
                EXPECT_EQ(At(image, left + c.filled, kFillRow), "#000000") << "gauge " << g;
                EXPECT_EQ(At(image, left + c.filled, kMiddleRow), "#ffffff") << "gauge " << g;
            }
            EXPECT_EQ(At(image, left, 6), "#000000") << "nothing above the gauge, gauge " << g;
            EXPECT_EQ(At(image, left, 21), "#000000") << "nothing below the gauge, gauge " << g;
        }
    }
}

// The labels as painted, not only as formatted: each label's room must hold exactly what
// drawing the expected text there with the output font gives, so the order of the numbers shows.
TEST_F(VitalsBarPaint, PaintedLabelsShowCurrentBeforeMaximum) {
    // Wide enough for the long form of every label: sections of 300, gauges of 150 at x = 10,
    // 310 and 610, label room 148, 148 and 139.
    constexpr int kWide = 900;
    constexpr int kWideLeft[3] = {10, 310, 610};
    constexpr int kWideLength = 150;
    const auto draw_text = [](const wxString& text, int x) {
        wxBitmap bitmap(kWide, kHeight, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            // Drawn to the pixel, as the bar draws, so the two renderings can match exactly.
            if (wxGraphicsContext* context = dc.GetGraphicsContext()) {
                context->SetAntialiasMode(wxANTIALIAS_NONE);
            }
            dc.SetFont(*output_font);
            dc.SetTextForeground(*wxWHITE);
            dc.SetTextBackground(*wxBLACK);
            dc.DrawText(text, x, kHeight / 4 - 1);
        }
        return bitmap.ConvertToImage();
    };
    // Pixels of columns [left, right) that differ between two images.
    const auto differing = [](const wxImage& a, const wxImage& b, int left, int right) {
        int count = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = left; x < right; ++x) count += At(a, x, y) != At(b, x, y);
        }
        return count;
    };
    {
        wxBitmap probe(10, 10, 24);
        wxMemoryDC dc(probe);
        dc.SetFont(*output_font);
        ASSERT_LE(dc.GetTextExtent(" mana:0000/0000 ").x, 139) << "the long forms must fit";
    }

    Set(37, 120, 8, 45, 61, 250);
    const wxImage painted = Paint(true, kWide);
    const struct {
        const char* shown;
        const char* swapped;
    } labels[3] = {
        {" hp:  37/120", " hp: 120/37"},
        {" mana:   8/45", " mana:  45/8"},
        {" mv:  61/250", " mv: 250/61"},
    };
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(labels[g].shown);
        const int left = kWideLeft[g] + kWideLength + 1;
        const int right = g < 2 ? kWideLeft[g + 1] - 1 : kWide;
        const wxImage expected = draw_text(labels[g].shown, left);
        ASSERT_GT(differing(expected, draw_text(labels[g].swapped, left), left, right), 0)
            << "the comparison cannot tell the two orders apart";
        EXPECT_EQ(differing(painted, expected, left, right), 0);
    }
}

// A fixed-pitch stand-in for the font: 8 pixels per character.
int EightPerCharacter(const wxString& text) { return static_cast<int>(text.length()) * 8; }

TEST_F(VitalsBarPaint, LabelFormIsTheLongestWhoseSampleFits) {
    using G = VitalsBar::Gauge;
    struct Case {
        const char* name;
        G gauge;
        int room, current, maximum;
        const char* expected;
    } cases[] = {
        // " hp:0000/0000 " is 14 characters: 112 pixels.
        {"hp long form fits exactly", G::kHitPoints, 112, 50, 100, " hp:  50/100"},
        {"hp one pixel short", G::kHitPoints, 111, 50, 100, " hp:  50"},
        {"hp negative value", G::kHitPoints, 112, -20, 100, " hp: -20/100"},
        {"hp wider than samples", G::kHitPoints, 112, 12345, 99999, " hp:12345/99999"},
        // " mana:0000/0000 " is 16 characters: 128 pixels; " mn:0000/0000 " 112.
        {"mana long form", G::kMana, 128, 7, 300, " mana:   7/300"},
        {"mana middle form", G::kMana, 127, 7, 300, " mn:   7/300"},
        {"mana middle form exactly", G::kMana, 112, 7, 300, " mn:   7/300"},
        {"mana short form", G::kMana, 111, 7, 300, " mn:   7"},
        {"mana no room at all", G::kMana, -4, 7, 300, " mn:   7"},
        {"movement long form", G::kMovement, 112, 5, 80, " mv:   5/80"},
        {"movement short form", G::kMovement, 89, 5, 80, " mv:   5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VitalsBar::LabelText(c.gauge, c.room, c.current, c.maximum, EightPerCharacter),
                  c.expected);
    }
}

TEST_F(VitalsBarPaint, NarrowingTheBarShortensTheManaLabelByMeasuredWidths) {
    wxBitmap bitmap(10, 10, 24);
    wxMemoryDC dc(bitmap);
    dc.SetFont(*output_font);
    const auto measure = [&dc](const wxString& text) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(text, &w, &h);
        return static_cast<int>(w);
    };
    const int long_sample = measure(" mana:0000/0000 ");
    const int mid_sample = measure(" mn:0000/0000 ");
    ASSERT_GT(long_sample, mid_sample);
    // The mana room of a bar of width W is S - S/2 - 2 with S = W / 3.
    const auto room_of = [](int width) {
        const int section = width / 3;
        return section - section / 2 - 2;
    };
    std::string last;
    std::vector<std::string> forms;
    for (int width = 1200; width >= 30; --width) {
        const int room = room_of(width);
        const std::string label =
            VitalsBar::LabelText(VitalsBar::kMana, room, 50, 100, measure).ToStdString();
        const char* expected = room >= long_sample  ? " mana:  50/100"
                               : room >= mid_sample ? " mn:  50/100"
                                                    : " mn:  50";
        ASSERT_EQ(label, expected) << "width " << width;
        if (label != last) forms.push_back(label);
        last = label;
    }
    EXPECT_EQ(forms, (std::vector<std::string>{" mana:  50/100", " mn:  50/100", " mn:  50"}));
}

TEST_F(VitalsBarPaint, BarTooNarrowForGaugesPaintsWithoutFault) {
    Set(50, 100, 50, 100, 50, 100);
    // Width 5: sections of 1, gauges of 0 and negative label room; everything lands outside
    // the bar, and neither the fills nor the toolkit may object.
    EXPECT_EQ(VitalsBar::FillLength(0, 50, 100), 0);
    const wxImage image = Paint(true, 5, 3);
    EXPECT_EQ(At(image, 0, 0), "#000000");
}

// The bar in the real frame follows the frame's logged-in flag.
class VitalsBarInFrame : public MainFrameTest {};

TEST_F(VitalsBarInFrame, DrawsOnlyWhileTheFrameIsLoggedIn) {
    VitalsBar& bar = frame->vitals_bar;
    bar.hp = 50;
    bar.hp_max = 100;
    const auto fill_pixel = [&bar]() {
        wxBitmap bitmap(kWidth, kHeight, 24);
        wxMemoryDC dc(bitmap);
        bar.PaintBar(dc, kWidth, kHeight);
        wxColour c;
        dc.GetPixel(kGaugeLeft[0], kFillRow, &c);
        return Hex(c);
    };
    frame->logged_in = 0;
    EXPECT_EQ(fill_pixel(), "#000000");
    frame->logged_in = 1;
    EXPECT_EQ(fill_pixel(), Hex(kFill[0]));
    bar.Redraw();  // a repaint request through the toolkit must not fail while hidden
}

}  // namespace
