// Colour escapes of the server text: a byte filter and a one-parameter escape parser that turn
// received blocks into chunks of displayable text, each shown in the colour last selected.
#include <wx/colour.h>
#include "output/colour_table.h"
#include "output/output_view.h"

namespace {

constexpr int kTextState = 1;
constexpr int kEscapeState = 2;
constexpr int kChunkSize = 256;
constexpr unsigned char kEsc = 27;
// Reverse is shown by a dark grey background behind the normal colour, not by swapping.
const wxColour kReverseBackground(64, 64, 64);

// TAB, 28..126 and 128..254 are shown; 28..31 are not filtered although they are controls.
bool is_shown_byte(unsigned char c) {
    return c == '\t' || (c >= 28 && c <= 126) || (c >= 128 && c <= 254);
}

}  // namespace

void OutputView::WriteAnsiText(const char* bytes, int length) {
    if (!bytes || length <= 0) {
        return;
    }
    text_written = 1;
    char chunk[kChunkSize + 1];
    int used = 0;
    auto pass_chunk = [&] {
        if (used > 0) {
            chunk[used] = '\0';
            AddText(chunk);
            used = 0;
        }
    };
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (ansi_state == kTextState) {
            if (c == kEsc) {
                pass_chunk();
                ansi_state = kEscapeState;
                escape_step = 0;
                sgr_value = 0;
            } else if (is_shown_byte(c)) {
                chunk[used++] = static_cast<char>(c);
                if (used == kChunkSize) {
                    pass_chunk();
                }
            } else if (c == '\n') {
                // A newline always ends a chunk.
                chunk[used++] = '\n';
                pass_chunk();
            }
            // Every other control byte, carriage return included, is dropped.
        } else if (escape_step == 0) {
            if (c == '[') {
                escape_step = 1;
            } else {
                OnUnknownEscape(static_cast<char>(c));
                ansi_state = kTextState;
            }
        } else if (c >= '0' && c <= '9') {
            // Each decimal digit becomes one nibble, so "31" gives 0x31; long strings wrap.
            sgr_value = sgr_value * 16u + (c - '0');
        } else {
            // Only one parameter is understood: ";" ends the escape like any other non-digit.
            HandleSgr(sgr_value, static_cast<char>(c));
            ansi_state = kTextState;
        }
    }
    pass_chunk();
}

void OutputView::HandleSgr(unsigned value, char final_byte) {
    if (final_byte != 'm') {
        return;
    }
    switch (value) {
        case 0x0:
        case 0x22:
            attributes = kAttrNone;
            break;
        case 0x1:
            attributes = kAttrBright;
            break;
        case 0x2:
            attributes = kAttrDim;
            break;
        case 0x5:
            attributes = kAttrBlink;
            break;
        case 0x7:
            attributes = kAttrReverse;
            break;
        default:
            if (value >= 0x31 && value <= 0x37) {
                colour_code = static_cast<int>(value);
            }
            break;
    }
    UpdateColour();
}

void OutputView::UpdateColour() {
    if (!find_colour(colour_code)) {
        return;
    }
    int rgb = colour_rgb(colour_code, attributes);
    if (attributes != applied_attributes || colour_code != applied_code) {
        SetTextStyle(rgb, colour_code, attributes);
        applied_attributes = attributes;
        applied_code = colour_code;
    }
}

void OutputView::ForceColour() {
    applied_attributes = -1;
    UpdateColour();
}

void OutputView::ResetAnsiState() {
    ansi_state = kTextState;
    attributes = kAttrNone;
    colour_code = kColourWhite;
    UpdateColour();
}

void OutputView::SetTextStyle(int rgb, int code, int attrs) {
    SetRunStyle(rgb, code, attrs);
    ApplyTextColours(rgb, attrs);
}

void OutputView::ApplyTextColours(int rgb, int attrs) {
    wxColour foreground((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
    wxColour background = (attrs & kAttrReverse) ? kReverseBackground : *wxBLACK;
    output_text.SetColours(foreground, background);
}

void OutputView::OnUnknownEscape(char) {}
