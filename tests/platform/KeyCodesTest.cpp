/*
 * Checks how SDL key events become the form's 16-bit key codes. controlCode yields a code only for
 * keys that type control characters and yields nothing for other keys, whose characters come
 * through the text path. textCodes turns UTF-8 text into one code per character.
 */
#include <gtest/gtest.h>

#include "sdl/KeyCodes.h"

namespace platform::sdl {
namespace {

// Sets only sym and mod, and value-initialises every other keysym field, so only the key and its
// modifiers can decide the result.
SDL_Keysym key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Keysym k{};
    k.sym = sym;
    k.mod = mod;
    return k;
}

TEST(ControlCode, KeysThatTypeControlCharacters) {
    struct Case {
        SDL_Keysym key;
        std::optional<std::int16_t> code;
    };
    // Ctrl with a letter gives the letter's place in the alphabet, so A gives 1 and Z gives 26,
    // and Ctrl with a left bracket gives the same 27 as Escape. Adding Alt to Ctrl, or pressing a
    // plain letter or keypad plus, gives no code.
    const Case cases[] = {
        {key(SDLK_ESCAPE), 27},
        {key(SDLK_LEFTBRACKET, KMOD_LCTRL), 27},
        {key(SDLK_BACKSPACE), 8},
        {key(SDLK_TAB), 9},
        {key(SDLK_RETURN), 13},
        {key(SDLK_KP_ENTER), 13},
        {key(SDLK_a, KMOD_RCTRL), 1},
        {key(SDLK_z, KMOD_LCTRL), 26},
        {key(SDLK_ESCAPE, KMOD_SHIFT), 27},
        // Keys that type no character, and characters that come as text instead.
        {key(SDLK_LEFT), std::nullopt},
        {key(SDLK_F1), std::nullopt},
        {key(SDLK_LSHIFT, KMOD_LSHIFT), std::nullopt},
        {key(SDLK_a), std::nullopt},
        {key(SDLK_KP_PLUS), std::nullopt},
        {key(SDLK_a, KMOD_LCTRL | KMOD_LALT), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(controlCode(c.key), c.code) << SDL_GetKeyName(c.key.sym) << " mod " << c.key.mod;
}

TEST(TextCodes, EachTypedCharacterGivesItsCode) {
    EXPECT_EQ(textCodes("+"), (std::vector<std::int16_t>{43}));
    EXPECT_EQ(textCodes(" ./*"), (std::vector<std::int16_t>{32, 46, 47, 42}));
    EXPECT_EQ(textCodes("\xC3\xA9"), (std::vector<std::int16_t>{233}));         // é
    EXPECT_EQ(textCodes("\xE2\x82\xAC"), (std::vector<std::int16_t>{0x20AC}));  // €
    // U+FF0B does not fit a positive int16, so the expected code is its bit pattern read as a
    // negative int16.
    EXPECT_EQ(textCodes("\xEF\xBC\x8B"),
              (std::vector<std::int16_t>{static_cast<std::int16_t>(0xFF0B)}));
    // A four-byte UTF-8 sequence lies beyond 16 bits. It gives no code at all, and the '-' after
    // it still gives 45.
    EXPECT_EQ(textCodes("\xF0\x9F\x98\x80-"), (std::vector<std::int16_t>{45}))
        << "beyond 16 bits: no code";
}

}  // namespace
}  // namespace platform::sdl
