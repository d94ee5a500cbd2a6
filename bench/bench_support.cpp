// Shared pieces of the benchmark programs (see bench_support.h).
#include "bench/bench_support.h"

#include <unistd.h>
#include <wx/font.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/settings.h"
#include "output/output_view.h"
#include "ui/main_frame.h"

namespace {

// A small deterministic generator: the figures must not depend on the run.
class Lcg {
public:
    // Seeds are spread by a multiplier and an offset, so neighbouring seeds such as the 1, 2, 3
    // and onward used by FillWithLines start far apart. Seed 0 starts at state 1.
    explicit Lcg(unsigned seed) : state_(seed * 2654435761u + 1u) {}
    unsigned Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The state wraps modulo 2^32. The low 8 bits, which have the shortest periods in such a
        // generator, are dropped, leaving results in 0..2^24-1.
        return state_ >> 8;
    }
    // n must be positive.
    int Below(int n) { return static_cast<int>(Next() % static_cast<unsigned>(n)); }
    // The count is deduced from the array type, so this works only on built-in arrays.
    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(static_cast<int>(N))];
    }

private:
    unsigned state_;
};

const char* const kWords[] = {
    "the",       "a",        "of",       "and",     "stone",   "wall",    "old",    "narrow",
    "path",      "leads",    "north",    "through", "dark",    "forest",  "where",  "tall",
    "pines",     "whisper",  "in",       "wind",    "you",     "see",     "small",  "wooden",
    "bridge",    "crossing", "river",    "below",   "water",   "rushes",  "over",   "smooth",
    "rocks",     "torch",    "flickers", "against", "damp",    "moss",    "covers", "ground",
    "distant",   "bells",    "ring",     "from",    "temple",  "square",  "guard",  "watches",
    "carefully", "merchant", "sells",    "bread",   "cheese",  "lantern", "hangs",  "above",
    "door",      "is",       "closed",   "open",    "ancient", "runes",   "glow",   "faintly",
};

const char* const kTitles[] = {
    "The Market Square", "A Narrow Forest Path", "Temple of the Dawn", "Under the Old Bridge",
    "The Guard Tower",   "A Misty Clearing",     "The Dusty Library",  "Harbour Docks",
};

const char* const kCreatures[] = {
    "A town guard is standing here, watching the crowd.",
    "A hungry wolf growls at you from the shadows.",
    "A travelling merchant is here, selling his wares.",
    "A small goblin is rummaging through a sack.",
};

const char* const kItems[] = {
    "A rusty iron sword lies here.",
    "A loaf of bread has been left on the ground.",
    "A wooden shield leans against the wall.",
    "A glowing potion rests in a small niche.",
};

const char* const kNames[] = {"Aldric", "Brena", "Corwin", "Dessa", "Elgar"};
const char* const kChannels[] = {"gossip", "auction", "ooc", "clan"};
const char* const kMonsters[] = {"the wolf", "the goblin", "the town guard", "the skeleton"};
const char* const kHits[] = {"scratch", "hit", "wound", "maul", "MASSACRE"};

// ANSI SGR foreground colour codes.
const int kColours[] = {31, 32, 33, 34, 35, 36, 37};

std::string Sgr(int n) { return "\x1b[" + std::to_string(n) + "m"; }

// Words up to about `width` characters, with a colour change every 2 to 5 words.
std::string ColouredWords(Lcg& rng, int width) {
    std::string line;
    int visible = 0;
    int until_change = 2 + rng.Below(4);
    // The width counts only visible characters, not escapes. The loop stops once it reaches width
    // - 10, so the last word may run past that.
    while (visible < width - 10) {
        // The counter is decremented before each word. A start value of 2 puts the first escape
        // before word 2, and later escapes come every 2 to 5 words. One change in three turns bold
        // on; the rest reset attributes first.
        if (--until_change == 0) {
            line += rng.Below(3) == 0 ? Sgr(1) : Sgr(0);
            line += Sgr(rng.Pick(kColours));
            until_change = 2 + rng.Below(4);
        }
        std::string word = rng.Pick(kWords);
        line += word;
        line += ' ';
        visible += static_cast<int>(word.size()) + 1;
    }
    return line;
}

std::string Paragraph(Lcg& rng, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        std::string line;
        // Each line grows word by word to at least 68 characters, then loses its trailing space.
        // Only the last line gets a full stop. Lines end in CRLF.
        while (line.size() < 68) {
            line += rng.Pick(kWords);
            line += ' ';
        }
        line.pop_back();
        text += line + (i + 1 == lines ? "." : "") + "\r\n";
    }
    return text;
}

std::string Prompt(Lcg& rng) {
    char buffer[128];
    // The three numbers have at most three digits (40..99, 20..99, 50..109), so the escapes and
    // text fit in the 128-byte buffer.
    std::snprintf(buffer, sizeof buffer,
                  "\x1b[0m\x1b[32m<\x1b[1m%dhp \x1b[0m\x1b[36m%dm \x1b[33m%dmv\x1b[0m\x1b[32m>"
                  "\x1b[0m\x1b[37m ",
                  40 + rng.Below(60), 20 + rng.Below(80), 50 + rng.Below(60));
    return buffer;
}

std::string Room(Lcg& rng) {
    std::string text = "\r\n" + Sgr(1) + Sgr(36) + rng.Pick(kTitles) + Sgr(0) + Sgr(37) + "\r\n";
    text += Paragraph(rng, 3 + rng.Below(4));
    text += Sgr(0) + Sgr(32) + "[Exits: north east " + (rng.Below(2) ? "south " : "") + "down]" +
            Sgr(37) + "\r\n";
    // Zero to two items, then zero to two creatures.
    for (int i = rng.Below(3); i > 0; --i) {
        text += Sgr(33) + rng.Pick(kItems) + Sgr(37) + "\r\n";
    }
    for (int i = rng.Below(3); i > 0; --i) {
        text += Sgr(1) + Sgr(35) + rng.Pick(kCreatures) + Sgr(0) + Sgr(37) + "\r\n";
    }
    return text;
}

std::string Combat(Lcg& rng) {
    std::string monster = rng.Pick(kMonsters);
    std::string text = Sgr(1) + Sgr(33) + "Your slash " + Sgr(31) + rng.Pick(kHits) + "s" +
                       Sgr(33) + " " + monster + "!" + Sgr(0) + Sgr(37) + "\r\n";
    // Every entry in kMonsters starts with "the ", so substr(4) leaves the bare name after "The ".
    text += Sgr(31) + "The " + monster.substr(4) + "'s bite " + Sgr(1) + rng.Pick(kHits) + "es" +
            Sgr(0) + Sgr(31) + " you." + Sgr(37) + "\r\n";
    return text;
}

std::string Chat(Lcg& rng) {
    return Sgr(1) + Sgr(36) + rng.Pick(kNames) + Sgr(0) + Sgr(36) + " " + rng.Pick(kChannels) +
           "s '" + Sgr(37) + ColouredWords(rng, 60 + rng.Below(20)) + Sgr(0) + Sgr(36) + "'" +
           Sgr(37) + "\r\n";
}

}  // namespace

MainFrame* CreateBenchFrame() {
    // Any earlier frame is destroyed first. The font and the default profile are created only once
    // and kept across calls.
    DestroyBenchFrame();
    if (!output_font) {
        output_font = new wxFont(shared_font_size, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                 wxFONTWEIGHT_NORMAL);
    }
    if (!current_profile) {
        create_default_profile();
    }
    auto* frame = new MainFrame("Quarrow", wxPoint(0, 0), wxSize(984, 728));
    // The timer is stopped right after construction so it does not fire while benchmarks run.
    frame->timer.Stop();
    return frame;
}

void DestroyBenchFrame() {
    // Does nothing when there is no frame. The global is cleared so a later create or destroy sees
    // none.
    if (main_frame) {
        main_frame->timer.Stop();
        delete main_frame;
        main_frame = nullptr;
    }
}

std::string MakeGameOutput(std::size_t bytes, unsigned seed) {
    Lcg rng(seed);
    std::string text;
    // The extra reserve covers the last chunk running past bytes before the cut.
    text.reserve(bytes + 4096);
    while (text.size() < bytes) {
        // Rooms, combat and chat each take two of the six outcomes, a third each, and every chunk
        // is followed by a prompt.
        switch (rng.Below(6)) {
            case 0:
            case 1:
                text += Room(rng);
                break;
            case 2:
            case 3:
                text += Combat(rng);
                break;
            default:
                text += Chat(rng);
                break;
        }
        text += Prompt(rng);
    }
    // The cut gives exactly bytes bytes, even in the middle of an escape sequence.
    text.resize(bytes);
    return text;
}

// Words are joined until the line reaches width, then cut to width, so width must be at least 1.
// For example, width 10 builds "the stone wall", cuts it to "the stone ", and the trailing space
// becomes "the stone.".
std::string MakePlainLine(int width, unsigned seed) {
    Lcg rng(seed);
    std::string line;
    while (static_cast<int>(line.size()) < width) {
        if (!line.empty()) {
            line += ' ';
        }
        line += rng.Pick(kWords);
    }
    line.resize(static_cast<std::size_t>(width));
    if (line.back() == ' ') {
        line.back() = '.';
    }
    return line + "\n";
}

std::string MakeColouredLines(int lines, int width, unsigned seed) {
    Lcg rng(seed);
    std::string text;
    for (int i = 0; i < lines; ++i) {
        // Each line takes its seed from the batch generator, so lines differ while the whole batch
        // stays reproducible from seed.
        std::string plain = MakePlainLine(width, rng.Next());
        // A colour escape before every third or fourth word.
        int until_change = 3 + rng.Below(2);
        for (std::size_t k = 0; k < plain.size(); ++k) {
            // An escape is only ever inserted before the first character of a word. The visible
            // text and its newline are unchanged.
            if (k == 0 || plain[k - 1] == ' ') {
                if (--until_change == 0) {
                    text += Sgr(rng.Pick(kColours));
                    until_change = 3 + rng.Below(2);
                }
            }
            text += plain[k];
        }
    }
    return text;
}

void FillWithLines(OutputView* view, int lines, int width) {
    constexpr int kBatch = 1000;
    std::vector<std::string> batches;
    // Batch 0 is kept for the tail; the other seven feed the earlier lines.
    for (int i = 0; i < 8; ++i) {
        batches.push_back(MakeColouredLines(kBatch, width, static_cast<unsigned>(i + 1)));
    }
    // Whatever the count, the text ends with the same lines (the tail of the first batch), so a
    // short and a long scrollback show the same screen.
    int tail = std::min(lines, kBatch);
    // Every line before the tail comes from batches 1 to 7 in turn, 1000 at a time, with the last
    // chunk cut short. For example, 2500 lines gives a tail of 1000, then all of batch 1, then the
    // first 500 lines of batch 2, then the last 1000 lines of batch 0.
    for (int done = 0, b = 0; done < lines - tail; done += kBatch, ++b) {
        const std::string& batch = batches[1 + static_cast<std::size_t>(b) % (batches.size() - 1)];
        std::size_t end = batch.size();
        if (lines - tail - done < kBatch) {
            end = 0;
            for (int n = lines - tail - done; n > 0; --n) {
                // Each batch has 1000 newlines and n is below 1000 here, so find always succeeds
                // and +1 steps past the nth one.
                end = batch.find('\n', end) + 1;
            }
        }
        view->WriteAnsiText(batch.data(), static_cast<int>(end));
    }
    const std::string& last = batches[0];
    std::size_t start = last.size();  // each step moves it to the start of the line before
    for (int n = 0; n < tail; ++n) {
        // Searching from start - 2 skips the newline that ends the previous line. For a tail of 1
        // this lands on the start of the last line; running past the first line gives 0.
        std::size_t newline = start >= 2 ? last.rfind('\n', start - 2) : std::string::npos;
        start = newline == std::string::npos ? 0 : newline + 1;
    }
    view->WriteAnsiText(last.data() + start, static_cast<int>(last.size() - start));
}

std::size_t ResidentBytes() {
    // On Linux the second field of /proc/self/statm is the resident size in pages, multiplied here
    // by the page size. The result is 0 whenever the file cannot be opened or parsed.
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) {
        return 0;
    }
    unsigned long size = 0;
    unsigned long resident = 0;
    int read = std::fscanf(file, "%lu %lu", &size, &resident);
    std::fclose(file);
    if (read != 2) {
        return 0;
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
