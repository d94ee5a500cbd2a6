// The one place an address is handed to the desktop's browser. Replaceable so tests can capture
// the address instead of starting a browser; never goes through a shell.
#pragma once
#include <functional>
#include <string>

using UrlOpener = std::function<void(const std::string& url)>;

void open_in_browser(const std::string& url);
// Replaces the opener; returns the previous one. An empty function restores the default.
UrlOpener set_url_opener(UrlOpener opener);
