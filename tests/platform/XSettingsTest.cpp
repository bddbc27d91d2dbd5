/*
 * Builds _XSETTINGS_SETTINGS property bytes in either byte order and reads them back with
 * integerSettings. Strings and colours in between must be skipped. A cut or over-counted property
 * must still give the integers read before the damage. doubleClickRule must take the desktop's
 * time and distance where they are usable, and otherwise 400 ms and 5 px.
 */
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "x11/XSettings.h"

namespace platform::x11 {
namespace {

// Writes an _XSETTINGS_SETTINGS property the way a desktop's settings daemon does.
class Property {
public:
    // The byte-order byte and three pad bytes come first, then the serial and the count as 4-byte
    // numbers. The count therefore sits at bytes 8 to 11.
    explicit Property(bool bigEndian) : bigEndian_(bigEndian) {
        bytes.push_back(bigEndian ? MSBFirst : LSBFirst);
        bytes.resize(4);
        number(4, 7);  // serial
        number(4, 0);  // count, filled in as settings are added
    }
    Property& integer(const std::string& name, std::int32_t value) {
        header(0, name);
        number(4, static_cast<std::uint32_t>(value));
        return counted();
    }
    Property& string(const std::string& name, const std::string& value) {
        header(1, name);
        number(4, static_cast<std::uint32_t>(value.size()));
        text(value);
        return counted();
    }
    Property& colour(const std::string& name) {
        header(2, name);
        // Colour values take 8 bytes, which the reader has to step over without taking them as an
        // integer.
        bytes.insert(bytes.end(), 8, 0x7F);
        return counted();
    }
    std::vector<unsigned char> bytes;

private:
    // Writes the low `size` bytes of value, most significant first when big-endian. For example,
    // number(2, 13) little-endian writes 13 and then 0.
    void number(std::size_t size, std::uint32_t value) {
        for (std::size_t i = 0; i < size; ++i) {
            const std::size_t shift = 8 * (bigEndian_ ? size - 1 - i : i);
            bytes.push_back(static_cast<unsigned char>(value >> shift));
        }
    }
    void text(const std::string& value) {
        bytes.insert(bytes.end(), value.begin(), value.end());
        // Rounds the whole buffer up to a multiple of 4. Everything before the text is already
        // aligned, so this pads the text itself: 16 bytes plus a 13-byte name becomes 32.
        bytes.resize((bytes.size() + 3) & ~std::size_t{3});
    }
    void header(unsigned char type, const std::string& name) {
        bytes.push_back(type);
        bytes.push_back(0);
        number(2, static_cast<std::uint32_t>(name.size()));
        text(name);
        number(4, 3);  // serial of the last change
    }
    // Rebuilds the buffer around a new count: the first 8 bytes, then the incremented count, then
    // everything after the old count from byte 12 on. The count therefore matches the settings
    // written after each call.
    Property& counted() {
        std::vector<unsigned char> count;
        std::swap(count, bytes);
        bytes.assign(count.begin(), count.begin() + 8);
        number(4, ++settings_);
        bytes.insert(bytes.end(), count.begin() + 12, count.end());
        return *this;
    }
    bool bigEndian_;
    std::uint32_t settings_ = 0;
};

TEST(XSettings, ReadsTheIntegersAmongSettingsOfEveryTypeInEitherByteOrder) {
    for (bool bigEndian : {false, true}) {
        Property property(bigEndian);
        property.string("Net/ThemeName", "Adwaita")
            .integer("Net/DoubleClickTime", 250)
            .colour("Gtk/Colour")
            .integer("Net/DoubleClickDistance", 8)
            .integer("Xft/DPI", -1);
        // One string setting, one colour setting and three integer settings are written, and only
        // the integers must come back, including the negative DPI.
        const auto settings = integerSettings(property.bytes);
        EXPECT_EQ(settings.size(), 3u) << "big-endian " << bigEndian;
        EXPECT_EQ(settings.at("Net/DoubleClickTime"), 250);
        EXPECT_EQ(settings.at("Net/DoubleClickDistance"), 8);
        EXPECT_EQ(settings.at("Xft/DPI"), -1);
    }
}

TEST(XSettings, ADamagedPropertyGivesWhatWasReadBeforeTheDamage) {
    Property property(false);
    property.integer("Net/DoubleClickTime", 250).integer("Net/DoubleClickDistance", 8);
    // Every cut shorter than the whole ends inside the second setting or earlier. At most the
    // first setting can survive, and if it does its value must be intact.
    for (std::size_t cut = 0; cut < property.bytes.size(); ++cut) {
        const std::vector<unsigned char> part(property.bytes.begin(),
                                              property.bytes.begin() + static_cast<long>(cut));
        const auto settings = integerSettings(part);
        EXPECT_LE(settings.size(), 1u) << "cut at " << cut;
        if (!settings.empty()) {
            EXPECT_EQ(settings.at("Net/DoubleClickTime"), 250);
        }
    }
    // A count larger than what follows.
    property.bytes[8] = 9;
    EXPECT_EQ(integerSettings(property.bytes).size(), 2u);
}

TEST(XSettings, TheDoubleClickRuleTakesTheDesktopsValuesOrTheUsualDefaults) {
    struct Case {
        std::map<std::string, std::int32_t> settings;
        int time;
        int distance;
    };
    // A time of 600 ms with a distance of 0 px is taken as it stands. A time of 0 or a distance of
    // -3 falls back to 400 ms and 5 px, independently of each other.
    const Case cases[] = {
        {{}, 400, 5},
        {{{"Net/DoubleClickTime", 250}}, 250, 5},
        {{{"Net/DoubleClickDistance", 12}}, 400, 12},
        {{{"Net/DoubleClickTime", 600}, {"Net/DoubleClickDistance", 0}}, 600, 0},
        // Values no desktop means: the defaults stand.
        {{{"Net/DoubleClickTime", 0}, {"Net/DoubleClickDistance", -3}}, 400, 5},
    };
    for (const Case& c : cases) {
        const DoubleClickRule rule = doubleClickRule(c.settings);
        EXPECT_TRUE(rule.timed);
        EXPECT_EQ(rule.time.count(), c.time);
        EXPECT_EQ(rule.distance, c.distance);
    }
}

}  // namespace
}  // namespace platform::x11
