// What the display server delivers to the program: the key-downs and key-ups that reach one
// window, the left-button releases anywhere in the program and the menus that open. Tests that
// act through the display wait on these instead of pausing for a fixed time, which a busy machine
// can outlast.
#pragma once
#include <wx/eventfilter.h>

#include <vector>

class wxWindow;

// A press is over, its character event handled too, once a key-up has arrived for every key of
// the press; a click once its release has arrived.
class DeliveredEvents : public wxEventFilter {
public:
    explicit DeliveredEvents(wxWindow* target);
    ~DeliveredEvents() override;
    DeliveredEvents(const DeliveredEvents&) = delete;
    DeliveredEvents& operator=(const DeliveredEvents&) = delete;

    int FilterEvent(wxEvent& event) override;
    int DownsOf(int code) const;
    // Keys a press with these modifiers (wxMOD_*) releases: the key and each modifier.
    static int KeysInPress(int modifiers);

    std::vector<int> downs;  // key codes of the target's key-downs
    int ups = 0;             // the target's key-ups
    int left_ups = 0;        // left-button releases, any window
    int menus_opened = 0;

private:
    wxWindow* target_;
};
