// One stretch of shown text with the colour code and attributes it was shown with.
#pragma once
#include <string>

struct StyledRun {
    StyledRun* next = nullptr;
    std::string text;  // bytes exactly as shown
    int attributes = 0;
    int code = 0;

    StyledRun() = default;
    ~StyledRun() = default;
};
