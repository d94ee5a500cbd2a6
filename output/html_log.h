// The fixed parts of the HTML log document. Both return false when a write failed.
#pragma once
#include <cstdio>

bool write_html_log_header(FILE* file);
bool write_html_log_footer(FILE* file);
