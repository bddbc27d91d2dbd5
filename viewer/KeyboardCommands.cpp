// The keyboard: Esc ends the viewer; seven characters post a command for the next pass.
#include "Form1.h"

namespace viewer {
namespace {

struct KeyCommand {
    char32_t character;
    std::int16_t command;  // the value posted in n
};

constexpr std::array<KeyCommand, 7> keyCommands{{
    {U'-', -1},  // run backward
    {U'+', 3},   // run forward
    {U',', 3},
    {U'/', -2},  // step back or stop
    {U'*', 2},   // step forward or stop
    {U' ', 2},
    {U'.', 2},
}};

constexpr std::int16_t escape = 27;

// The character whose code the key carries; the code is widened with its sign, so codes above
// 0x7FFF come out negative and match no character.
char32_t characterFromCode(std::int16_t code) {
    return static_cast<char32_t>(static_cast<std::int32_t>(code));
}

}  // namespace

void Form1::Picture1_KeyPress(std::int16_t& KeyAscii) {
    if (KeyAscii == escape) endViewer();
    const char32_t typed = characterFromCode(KeyAscii);
    // Every entry is tested, none stops the others; the characters all differ, so one at most
    // matches.
    for (const KeyCommand& entry : keyCommands)
        if (typed == entry.character) n = entry.command;
}

void Form1::endViewer() {
    const platform::Outcome cleared = platform_.clearFormDrawing();
    if (!cleared.ok()) platform_.raiseRuntimeError("clearing Form1 failed: " + cleared.failure);
    platform_.endProcess();
}

}  // namespace viewer
