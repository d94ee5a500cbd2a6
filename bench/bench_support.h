// Shared pieces of the benchmark programs: the main frame built as start-up builds it, realistic
// coloured game output, lines of a fixed length, and the process's resident memory.
#pragma once
#include <cstddef>
#include <string>

class MainFrame;
class OutputView;

// The main frame at its start-up size (984 by 728) with the shared font and default settings, its
// timer stopped so that nothing but the benchmark drives it. The previous one is destroyed.
MainFrame* CreateBenchFrame();
void DestroyBenchFrame();

// Game output as a server sends it: room titles, descriptions, exits, items and creatures, combat
// and chat lines with a colour change every few words, and prompts; CR LF line ends and
// one-parameter colour escapes. The same seed gives the same bytes.
std::string MakeGameOutput(std::size_t bytes, unsigned seed = 1);

// Lines of exactly `width` printable characters (words, blanks between them) ending in '\n',
// with a colour escape every few words, for feeding the colour decoder.
std::string MakeColouredLines(int lines, int width, unsigned seed = 1);

// One line of exactly `width` printable characters with its '\n', no escapes.
std::string MakePlainLine(int width, unsigned seed);

// Feeds `lines` coloured 80-character lines through the view's colour decoder (the path server
// text takes after the stream decoder), in batches so the source text stays small.
void FillWithLines(OutputView* view, int lines, int width = 80);

// Resident set size of this process in bytes, from /proc/self/statm.
std::size_t ResidentBytes();
