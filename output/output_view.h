// The scrollback pane: text area, scroll bar and the frame drawn around the text. Decodes colour
// escapes, keeps the styled-run log, and switches between following the newest line and scroll-back.
#pragma once
#include <cstdio>
#include <string>
#include <wx/window.h>
#include "output/output_scroll_bar.h"
#include "output/output_text.h"

struct StyledRun;
class wxFont;
class wxDC;

class OutputView : public wxWindow {
public:
    OutputView(wxWindow* parent, wxWindowID id);
    ~OutputView() override;

    // Appearance
    void InitAppearance(wxFont* font);
    void ApplyFont(wxFont* font);
    void LayoutChildren();

    // Showing text
    void AddText(const char* text);
    void ShowText(const char* text);
    void RefreshText();
    void RefreshAll();
    void UpdateScrollBar();

    // Follow and scroll-back
    void FollowEnd();
    void StopFollowing();
    void ScrollToEnd();
    void ScrollToThumb(int thumb);
    void ScrollLinesUp(int n);
    void ScrollLinesDown(int n);
    void PageUp();
    void PageDown();

    // Colour escapes
    void WriteAnsiText(const char* bytes, int length);
    void HandleSgr(unsigned value, char final_byte);
    void UpdateColour();
    void ForceColour();
    void ResetAnsiState();
    void SetTextStyle(int rgb, int code, int attributes);
    void ApplyTextColours(int rgb, int attributes);
    void OnUnknownEscape(char c);

    // Styled-run log
    void SetRunStyle(int rgb, int code, int attributes);
    void RecordText(const char* text);
    void FlushRun();
    void ClearScrollback();
    // Both return false when any write failed.
    bool WriteHtmlLog(FILE* file);
    bool WriteTextLog(FILE* file);

    // Draws the background and the frame as the paint handler does.
    void PaintFrame(wxDC& dc);

    OutputText output_text;
    OutputScrollBar scroll_bar;

    int text_written = 0;
    int ansi_state = 1;
    int escape_step = 0;
    unsigned sgr_value = 0;
    int attributes = 0;
    int applied_attributes = -1;
    int colour_code = 0x37;
    int applied_code = -1;

    int follow = 1;
    int position = 0;
    // The least height GTK draws the scroll bar in; a shorter view shows no scroll bar.
    int scroll_bar_least_height = 1;

    StyledRun* runs = nullptr;
    StyledRun** runs_tail = &runs;
    std::string pending_text;
    int pending_attributes = 0;
    int pending_code = 0;
    int style_attributes = 0;
    int style_code = 0;
    int pending_rgb = 0;
    int style_rgb = 0;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnScroll(wxScrollEvent& event);
    void FreeRuns();
    void DrawFrameLine(wxDC& dc, int x1, int y1, int x2, int y2);

    wxDECLARE_EVENT_TABLE();
};
