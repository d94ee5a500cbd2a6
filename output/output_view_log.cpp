// The styled-run log: an unwrapped copy of everything shown, cut into runs where the style
// changes, written out as an HTML or plain-text log and emptied by Clear Scrollback.
#include <memory>
#include "output/colour_table.h"
#include "output/html_log.h"
#include "output/output_view.h"
#include "output/styled_run.h"

// Run boundaries are decided in RecordText; while no text is pending the pending style is simply
// replaced, so a style change before any text never makes an empty run.
void OutputView::SetRunStyle(int rgb, int code, int attrs) {
    style_rgb = rgb;
    style_code = code;
    style_attributes = attrs;
    if (pending_text.empty()) {
        pending_rgb = rgb;
        pending_code = code;
        pending_attributes = attrs;
    }
}

void OutputView::RecordText(const char* text) {
    if (!text || !*text) {
        return;
    }
    // Compares rgb, not code, so two codes with the same rgb and attributes share one run, which
    // keeps the earlier code.
    if (style_attributes != pending_attributes || style_rgb != pending_rgb) {
        FlushRun();
    }
    pending_text += text;
}

void OutputView::FlushRun() {
    if (pending_text.empty()) {
        return;
    }
    auto run = std::make_unique<StyledRun>();
    run->text = std::move(pending_text);
    run->attributes = pending_attributes;
    run->code = pending_code;
    // runs_tail points at the last node's next field, or at runs when the list is empty, so
    // appending needs no walk.
    StyledRun* added = run.release();
    *runs_tail = added;
    runs_tail = &added->next;
    // Leaves the moved-from string definitely empty, which SetRunStyle and RecordText test.
    pending_text.clear();
    pending_rgb = style_rgb;
    pending_attributes = style_attributes;
    pending_code = style_code;
}

void OutputView::FreeRuns() {
    StyledRun* run = runs;
    while (run) {
        // next is read before doomed deletes the node at the end of the loop body.
        std::unique_ptr<StyledRun> doomed(run);
        run = run->next;
    }
    runs = nullptr;
    runs_tail = &runs;
}

void OutputView::ClearScrollback() {
    // Pending text joins the list first so FreeRuns discards it too.
    FlushRun();
    FreeRuns();
    output_text.Clear();
    ResetAnsiState();
    // Normal white even when it was the applied style already, so both run styles agree with it.
    ForceColour();
}

bool OutputView::WriteHtmlLog(FILE* file) {
    if (!file) {
        return false;
    }
    // Text still pending is included; on any failed write this returns at once, leaving a partial
    // file.
    FlushRun();
    if (!write_html_log_header(file)) {
        return false;
    }
    for (const StyledRun* run = runs; run; run = run->next) {
        if (fprintf(file, "<span class=\"%s\">", colour_class_name(run->code, run->attributes)) <
            0) {
            return false;
        }
        // Only <, > and & are escaped; every other byte is written unchanged.
        for (char c : run->text) {
            int result;
            switch (c) {
                case '<':
                    result = fputs("&lt;", file);
                    break;
                case '>':
                    result = fputs("&gt;", file);
                    break;
                case '&':
                    result = fputs("&amp;", file);
                    break;
                default:
                    result = fputc(static_cast<unsigned char>(c), file);
                    break;
            }
            if (result == EOF) {
                return false;
            }
        }
        if (fputs("</span>", file) < 0) {
            return false;
        }
    }
    return write_html_log_footer(file);
}

bool OutputView::WriteTextLog(FILE* file) {
    if (!file) {
        return false;
    }
    FlushRun();
    // Run styles are dropped; only the text is written.
    for (const StyledRun* run = runs; run; run = run->next) {
        if (fwrite(run->text.data(), 1, run->text.size(), file) != run->text.size()) {
            return false;
        }
    }
    return true;
}
