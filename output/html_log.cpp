// The fixed head and tail of the HTML log: one CSS class per colour and intensity.
#include "output/html_log.h"

#include <ctime>
#include "output/colour_table.h"

namespace {

// The order the class lines appear in, which is not the order of the colour codes.
const int kClassOrder[] = {0x37, 0x31, 0x33, 0x32, 0x36, 0x34, 0x35};

}  // namespace

bool write_html_log_header(FILE* file) {
    if (!file) {
        return false;
    }
    time_t now = time(nullptr);
    // ctime's text ends with its own newline, so the title closes on the next line.
    const char* stamp = ctime(&now);
    if (!stamp) {
        stamp = "\n";
    }
    bool ok = fputs("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n", file) >= 0;
    ok = ok && fprintf(file, "<html>\n<head>\n<title>Quarrow Logfile - %s</title>\n", stamp) >= 0;
    ok = ok &&
         fputs("<meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\" >\n", file) >= 0;
    ok = ok && fputs("<style type=\"text/css\">\n", file) >= 0;
    ok = ok && fputs("body     {background-color:#000000}\n", file) >= 0;
    for (int code : kClassOrder) {
        const ColourEntry* entry = find_colour(code);
        const int intensities[][2] = {
            {kAttrDim, entry->dim}, {kAttrNone, entry->normal}, {kAttrBright, entry->bright}};
        for (const auto& intensity : intensities) {
            const char* name = colour_class_name(code, intensity[0]);
            ok = ok && fprintf(file, ".%-8s{color:%06x}\n", name,
                               static_cast<unsigned>(intensity[1])) >= 0;
        }
    }
    ok = ok && fputs("</style>\n", file) >= 0;
    ok = ok && fputs("</head>\n", file) >= 0;
    ok = ok && fputs("<body><pre><tt>\n", file) >= 0;
    return ok;
}

bool write_html_log_footer(FILE* file) {
    return file && fputs("\n</tt></pre></body>\n</html>\n", file) >= 0;
}
