// Whether the selection of a multi-line text field is offered to other programs. GTK offers
// every selection of a text view at once as the desktop's primary selection (middle-click paste,
// clipboard managers) and lets it be dragged out; and it drops the field's selection as soon as
// another program selects something. A field that holds a secret, or a selection of its own that
// must outlast what other programs select, withholds its selection: it stays in the field.
#pragma once

class wxTextCtrl;

class SelectionOffer {
public:
    // Watches the text view of field; the selection is offered at first, as GTK does.
    explicit SelectionOffer(wxTextCtrl* field);
    // Leaves the view as GTK set it up.
    ~SelectionOffer();
    SelectionOffer(const SelectionOffer&) = delete;
    SelectionOffer& operator=(const SelectionOffer&) = delete;

    void Offer(bool offered);
    bool offered() const { return offered_; }

    // GTK's signals.
    void OnRealize();
    void OnUnrealize();

private:
    void StopOffering();
    void ResumeOffering();

    void* view_;  // the GtkTextView
    bool offered_ = true;
    // The view's registration with the primary selection taken out while it is realized.
    bool taken_out_ = false;
    bool applying_ = false;
};
