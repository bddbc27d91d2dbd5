#include "x11/KeyCodes.h"

#include <X11/Xutil.h>

namespace platform::x11 {
namespace {

// Keysyms 0x01000000 + U name Unicode characters.
constexpr KeySym unicodeKeysymBase = 0x01000000;

// The code of a keysym that names a Unicode character outside Latin-1, which the keyboard map's
// lookup does not spell out; nothing for any other keysym.
std::vector<std::int16_t> unicodeKeysymCode(KeySym keysym) {
    if (keysym < unicodeKeysymBase + 0x100 || keysym > unicodeKeysymBase + 0xFFFF) return {};
    // A 16-bit code is all the handler takes: codes above 0x7FFF reach it as the same 16 bits,
    // negative; characters beyond 16 bits have none.
    return {static_cast<std::int16_t>(static_cast<std::uint16_t>(keysym - unicodeKeysymBase))};
}

}  // namespace

std::vector<std::int16_t> typedCodes(XKeyEvent& key) {
    char text[32];
    KeySym keysym = NoSymbol;
    // The lookup spells what the key types in Latin-1, whose bytes are the characters' codes.
    const int length = XLookupString(&key, text, sizeof text, &keysym, nullptr);
    if (length <= 0) return unicodeKeysymCode(keysym);
    std::vector<std::int16_t> codes;
    for (int i = 0; i < length; ++i) codes.push_back(static_cast<unsigned char>(text[i]));
    return codes;
}

}  // namespace platform::x11
