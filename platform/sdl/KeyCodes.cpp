/*
 * Turns SDL key and text events into the 16-bit character codes the KeyPress handler takes:
 * controlCode covers keys that type no text, and textCodes decodes UTF-8 text to one code per
 * character.
 */
#include "sdl/KeyCodes.h"

namespace platform::sdl {

std::optional<std::int16_t> controlCode(const SDL_Keysym& key) {
    // Ctrl counts only without Alt, so Ctrl+Alt combinations type no control code; the keys in the
    // first switch give theirs with any modifiers.
    const bool ctrl = (key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0;
    switch (key.sym) {
        case SDLK_ESCAPE:
            return 27;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        default:
            break;
    }
    if (!ctrl) return std::nullopt;
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        return static_cast<std::int16_t>(key.sym - SDLK_a + 1);
    switch (key.sym) {
        case SDLK_LEFTBRACKET:
            return 27;
        case SDLK_BACKSLASH:
            return 28;
        case SDLK_RIGHTBRACKET:
            return 29;
        default:
            return std::nullopt;
    }
}

std::vector<std::int16_t> textCodes(std::string_view utf8) {
    std::vector<std::int16_t> codes;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The length decides how many low bits of the lead byte are kept, 0x1F for two bytes: for
        // C3 A9, 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        // A sequence cut short by the end of the text keeps only the bytes present; i then passes
        // the end and the loop stops.
        for (int j = 1; j < length && i + j < utf8.size(); ++j)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + j]) & 0x3F);
        i += length;
        // A 16-bit code is all the handler can take; the toolkit hands codes above 0x7FFF over as
        // the same 16 bits, negative, and drops characters that need more.
        if (code <= 0xFFFF)
            codes.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(code)));
    }
    return codes;
}

}  // namespace platform::sdl
