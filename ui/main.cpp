// The process entry: hands control to the toolkit, which creates the application object.
#include <wx/init.h>

#include "ui/app.h"

// Referencing the create function keeps the application object in the link: the program's
// libraries are static, and nothing else names it.
wxAppInitializerFunction quarrow_create_app = create_app;

int main(int argc, char** argv) { return wxEntry(argc, argv); }
