// What the fuzz targets share: the toolkit started once with a quiet log, the real main window
// built as start-up builds it, and an input cut into pieces at places the input itself chooses.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

class MainFrame;

// Starts the toolkit once per process under a temporary HOME. Toolkit assertions abort, so the
// fuzzer reports them as findings; logged messages go to stderr, never to a dialog.
void StartToolkit();

// The one hidden main window of the process (built on first use, timer stopped, no connection
// attempt), with its decoder, scrollback and logged-in state put back as a fresh frame has them.
MainFrame* FreshFrame();

// Splits an input into a plan and a payload. The first byte n (taken modulo 8) says how many of
// the following bytes are piece sizes (each byte + 1, used in turn); with n = 0 the payload goes
// in one piece. Calls piece(bytes, length) for each piece, in order.
void ForEachPiece(const uint8_t* data, size_t size,
                  const std::function<void(const char*, int)>& piece);
