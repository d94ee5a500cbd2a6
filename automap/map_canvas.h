// The automap's picture in memory the program owns: one 0xRRGGBB word per pixel, row by row. The
// map is drawn here with its own conventions (a line paints its first point and not its last, a
// point is one pixel, nothing is smoothed) and handed to the toolkit's bitmap once per redraw.
// Every drawing call clips to the picture, so coordinates may lie anywhere.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class wxBitmap;
class wxImage;

class MapCanvas {
public:
    // Direction of a blend: from the top row down, or from the left column to the right.
    enum class Blend { Down, Right };

    MapCanvas() = default;
    MapCanvas(int width, int height, uint32_t colour = 0);

    // A picture of the new size, all of it in the colour; keeps its memory for the same size.
    void Reset(int width, int height, uint32_t colour = 0);
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel at (x, y); black outside the picture.
    uint32_t Pixel(int x, int y) const {
        return Inside(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : 0;
    }
    const std::vector<uint32_t>& pixels() const { return pixels_; }

    void Point(int x, int y, uint32_t colour) {
        if (Inside(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = colour;
    }
    void FillRect(int x, int y, int width, int height, uint32_t colour);
    // From (x0, y0) up to, but not including, (x1, y1); slanted lines step as map_line does.
    void Line(int x0, int y0, int x1, int y1, uint32_t colour);
    // A rectangle running from one colour to the other, sampled at the middle of each pixel
    // with the arithmetic of the toolkit's gradient fill.
    void BlendRect(int x, int y, int width, int height, uint32_t from, uint32_t to,
                   Blend direction);

    // Writes the picture into a bitmap of the same size (not selected into any DC).
    void CopyTo(wxBitmap& bitmap) const;
    wxImage ToImage() const;

private:
    bool Inside(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(height_);
    }
    // The colour of pixel i of n across a blend.
    static uint32_t BlendColour(uint32_t from, uint32_t to, int i, int n);

    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};
