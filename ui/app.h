// The application object: creates the shared font, loads the settings and opens the main window.
#pragma once
#include <wx/app.h>

class App : public wxApp {
public:
    ~App() override;
    bool OnInit() override;
};

// Registered with the toolkit as the application's create function.
wxAppConsole* create_app();
