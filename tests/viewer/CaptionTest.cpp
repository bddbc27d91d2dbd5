#include <gtest/gtest.h>

#include <vector>

#include "Form1Description.h"

namespace viewer {
namespace {

// The caption is the viewer's only help text; its runs of blanks are part of how it reads.
TEST(Caption, HasItsWordsAndRunsOfBlanksExactly) {
    std::vector<std::string> words;
    std::vector<std::size_t> blanks;
    std::size_t i = 0;
    while (i < caption.size()) {
        const std::size_t wordEnd = caption.find(' ', i);
        words.emplace_back(caption.substr(i, wordEnd - i));
        if (wordEnd == std::string_view::npos) break;
        i = caption.find_first_not_of(' ', wordEnd);
        blanks.push_back(i - wordEnd);
    }
    EXPECT_EQ(words,
              (std::vector<std::string>{"Quorvel", "H-8", "EvenFiring", "PerfectlyBalanced", "(as",
                                        "WankelRotaryEngine)", "Use:", "SpaceBar", "+", "-", "/",
                                        "*", "mouse", ",", ".", "ESC", "to", "Quit"}));
    EXPECT_EQ(blanks,
              (std::vector<std::size_t>{3, 1, 3, 1, 1, 11, 1, 1, 1, 1, 1, 1, 1, 1, 6, 1, 1}));
}

}  // namespace
}  // namespace viewer
