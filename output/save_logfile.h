// Saving the scrollback to a file, apart from the dialog that asks for the path.
#pragma once
#include <string>

class OutputView;

// Writes the whole run log of view to path: HTML for filter index 0, plain text for any other.
// Returns the message to print, which says whether the log was saved.
std::string save_log_to_path(OutputView& view, const std::string& path, int filter_index);
