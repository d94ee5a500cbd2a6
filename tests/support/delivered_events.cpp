// Counting what the display server delivers.
#include "tests/support/delivered_events.h"

#include <wx/event.h>
#include <wx/window.h>

DeliveredEvents::DeliveredEvents(wxWindow* target) : target_(target) {
    // A global filter sees every event the program handles before any handler runs; the destructor
    // removes it, so it must not outlive this object.
    wxEvtHandler::AddFilter(this);
}

DeliveredEvents::~DeliveredEvents() { wxEvtHandler::RemoveFilter(this); }

int DeliveredEvents::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MENU_OPEN) ++menus_opened;
    if (type == wxEVT_LEFT_UP) ++left_ups;
    // Only key events need the target as their source; menu openings and left-button releases are
    // counted from any window.
    if (event.GetEventObject() == target_) {
        if (type == wxEVT_KEY_DOWN) {
            downs.push_back(static_cast<wxKeyEvent&>(event).GetKeyCode());
        } else if (type == wxEVT_KEY_UP) {
            ++ups;
        }
    }
    // Event_Skip lets the event go on to its normal handlers, so counting never changes what the
    // program does.
    return Event_Skip;
}

int DeliveredEvents::DownsOf(int code) const {
    int count = 0;
    for (int down : downs) count += down == code ? 1 : 0;
    return count;
}

int DeliveredEvents::KeysInPress(int modifiers) {
    // The key itself counts as 1, then each modifier adds one: wxMOD_CONTROL | wxMOD_SHIFT gives
    // 3. Other wxMOD_* bits are not counted.
    int keys = 1;
    for (int modifier : {wxMOD_CONTROL, wxMOD_SHIFT, wxMOD_ALT})
        keys += (modifiers & modifier) ? 1 : 0;
    return keys;
}
