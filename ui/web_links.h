// The game's web pages and the outside listing sites the client can open in the browser.
#pragma once

constexpr int kVoteSiteRows = 8;

// Host of the game's web pages (a build setting).
extern const char* const web_host;

struct VoteSite {
    const char* label;  // null for an empty row
    const char* url;    // null for an empty row
};
// Row i is opened by menu id ID_VOTE_SITE_0 + i; only rows with a label get a menu item.
extern const VoteSite vote_sites[kVoteSiteRows];
