// The automap's picture in memory, its drawing calls and its way into the toolkit's bitmap.
#include "automap/map_canvas.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/rawbmp.h>

#include <algorithm>
#include <cstdint>

#include "automap/map_drawing.h"

namespace {

// The part [first, first + count) of [0, limit), as a start and an end; empty when start >= end.
struct Span {
    int start;
    int end;
};

Span clip(int first, int count, int limit) {
    const int64_t start = std::max<int64_t>(first, 0);
    const int64_t end = std::min<int64_t>(int64_t{first} + count, limit);
    return Span{static_cast<int>(start), static_cast<int>(std::max(start, end))};
}

unsigned char red(uint32_t colour) { return static_cast<unsigned char>(colour >> 16); }
unsigned char green(uint32_t colour) { return static_cast<unsigned char>(colour >> 8); }
unsigned char blue(uint32_t colour) { return static_cast<unsigned char>(colour); }

}  // namespace

MapCanvas::MapCanvas(int width, int height, uint32_t colour) { Reset(width, height, colour); }

void MapCanvas::Reset(int width, int height, uint32_t colour) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * height_, colour);
}

void MapCanvas::FillRect(int x, int y, int width, int height, uint32_t colour) {
    const Span columns = clip(x, width, width_);
    const Span rows = clip(y, height, height_);
    for (int row = rows.start; row < rows.end; ++row) {
        uint32_t* line = pixels_.data() + static_cast<size_t>(row) * width_;
        std::fill(line + columns.start, line + columns.end, colour);
    }
}

void MapCanvas::Line(int x0, int y0, int x1, int y1, uint32_t colour) {
    // Straight lines as spans: the first point painted, the last one not, in either direction.
    if (y0 == y1) {
        FillRect(x0 <= x1 ? x0 : x1 + 1, y0, x0 <= x1 ? x1 - x0 : x0 - x1, 1, colour);
        return;
    }
    if (x0 == x1) {
        FillRect(x0, y0 <= y1 ? y0 : y1 + 1, 1, y0 <= y1 ? y1 - y0 : y0 - y1, colour);
        return;
    }
    for_each_line_point(x0, y0, x1, y1, [this, colour](int x, int y) { Point(x, y, colour); });
}

uint32_t MapCanvas::BlendColour(uint32_t from, uint32_t to, int i, int n) {
    // The gradient fill the toolkit draws through cairo samples the middle of each pixel, takes
    // the position in 16.16 fixed point (the offset of the first pixel and the step to pixel i
    // truncated apart) and mixes the channels, widened to 16 bits and back, in single precision.
    const double step = 65536.0 / n;
    const int64_t position = static_cast<int64_t>(0.5 * step) + static_cast<int64_t>(step * i);
    const float t = static_cast<float>(position) * (1.0f / 65536.0f);
    uint32_t result = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const float left = static_cast<float>(((from >> shift) & 0xff) * 257) * (1.0f / 257.0f);
        const float right = static_cast<float>(((to >> shift) & 0xff) * 257) * (1.0f / 257.0f);
        const int channel = static_cast<int>((right - left) * t + left + 0.5f);
        result |= static_cast<uint32_t>(std::clamp(channel, 0, 255)) << shift;
    }
    return result;
}

void MapCanvas::BlendRect(int x, int y, int width, int height, uint32_t from, uint32_t to,
                          Blend direction) {
    if (width <= 0 || height <= 0) {
        return;
    }
    if (direction == Blend::Down) {
        for (int row = 0; row < height; ++row) {
            FillRect(x, y + row, width, 1, BlendColour(from, to, row, height));
        }
        return;
    }
    for (int column = 0; column < width; ++column) {
        FillRect(x + column, y, 1, height, BlendColour(from, to, column, width));
    }
}

void MapCanvas::CopyTo(wxBitmap& bitmap) const {
    if (bitmap.IsOk() && bitmap.GetWidth() == width_ && bitmap.GetHeight() == height_) {
        wxNativePixelData data(bitmap);
        if (data) {
            wxNativePixelData::Iterator row_start(data);
            for (int y = 0; y < height_; ++y) {
                wxNativePixelData::Iterator pixel = row_start;
                const uint32_t* source = pixels_.data() + static_cast<size_t>(y) * width_;
                for (int x = 0; x < width_; ++x, ++pixel) {
                    pixel.Red() = red(source[x]);
                    pixel.Green() = green(source[x]);
                    pixel.Blue() = blue(source[x]);
                }
                row_start.OffsetY(data, 1);
            }
            return;
        }
    }
    // A bitmap whose pixels cannot be reached directly (one with an alpha channel) is replaced.
    bitmap = wxBitmap(ToImage(), bitmap.IsOk() ? bitmap.GetDepth() : wxBITMAP_SCREEN_DEPTH);
}

wxImage MapCanvas::ToImage() const {
    wxImage image(width_, height_, false);
    unsigned char* rgb = image.GetData();
    for (uint32_t colour : pixels_) {
        *rgb++ = red(colour);
        *rgb++ = green(colour);
        *rgb++ = blue(colour);
    }
    return image;
}
