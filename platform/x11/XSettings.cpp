/*
 * Parses the XSETTINGS property that a desktop's settings manager publishes and turns its
 * double-click entries into a DoubleClickRule. desktopSettings fetches the raw bytes from the
 * owner of the screen's selection. integerSettings walks those bytes with Reader, which tracks a
 * read position and a byte order and refuses any read past the end. doubleClickRule then picks two
 * entries from the resulting map.
 */
#include "x11/XSettings.h"

#include <X11/Xatom.h>

#include <climits>
#include <optional>

#include "x11/X11Connection.h"

namespace platform::x11 {
namespace {

enum SettingType : unsigned char { integerType = 0, stringType = 1, colourType = 2 };

// Rounds up to the four-byte alignment of the property's strings: 5 becomes 8, and 8 stays 8.
std::size_t padded(std::size_t length) { return (length + 3) & ~std::size_t{3}; }

// Reads the property's fields in the byte order that its first byte names.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    // Must be called first: the first byte names the byte order, and three padding bytes follow
    // it.
    bool setByteOrder() {
        if (bytes_.empty()) return false;
        bigEndian_ = bytes_[0] == MSBFirst;
        return skip(4);
    }
    bool skip(std::size_t count) {
        if (bytes_.size() - at_ < count) return false;
        at_ += count;
        return true;
    }
    std::optional<std::uint32_t> number(std::size_t size) {
        if (bytes_.size() - at_ < size) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // The value is built most significant byte first, so little-endian input is taken from
            // its last byte backwards: bytes 01 02 give 0x0102 big-endian and 0x0201
            // little-endian.
            const std::size_t byte = bigEndian_ ? i : size - 1 - i;
            value = (value << 8) | bytes_[at_ + byte];
        }
        at_ += size;
        return value;
    }
    std::optional<std::string> text(std::size_t length) {
        if (bytes_.size() - at_ < padded(length)) return std::nullopt;
        std::string value(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += padded(length);
        return value;
    }

private:
    std::span<const unsigned char> bytes_;
    std::size_t at_ = 0;
    bool bigEndian_ = false;
};

}  // namespace

std::map<std::string, std::int32_t> integerSettings(std::span<const unsigned char> property) {
    std::map<std::string, std::int32_t> settings;
    Reader read(property);
    if (!read.setByteOrder() || !read.skip(4)) return settings;  // the serial
    const auto count = read.number(4);
    for (std::uint32_t i = 0; count && i < *count; ++i) {
        const auto type = read.number(1);
        // Each setting holds its type, one pad byte, a two-byte name length and then the padded
        // name.
        const auto nameLength = read.skip(1) ? read.number(2) : std::nullopt;
        const auto name = nameLength ? read.text(*nameLength) : std::nullopt;
        if (!type || !name || !read.skip(4)) break;  // the serial of its last change
        if (*type == integerType) {
            const auto value = read.number(4);
            if (!value) break;
            // An unsigned 0xFFFFFFFF is stored as -1, and a repeated name keeps its last value.
            settings[*name] = static_cast<std::int32_t>(*value);
        } else if (*type == stringType) {
            const auto length = read.number(4);
            // Strings and colours are stepped over by their sizes; any other type ends the parse,
            // since the size of what follows is then unknown.
            if (!length || !read.text(*length)) break;
        } else if (*type != colourType || !read.skip(8)) {
            break;
        }
    }
    return settings;
}

DoubleClickRule doubleClickRule(const std::map<std::string, std::int32_t>& settings) {
    DoubleClickRule rule = DoubleClickRule::within();
    // A time of zero or less, or a negative distance, keeps the default rather than the setting.
    if (auto time = settings.find("Net/DoubleClickTime");
        time != settings.end() && time->second > 0)
        rule.time = std::chrono::milliseconds(time->second);
    if (auto distance = settings.find("Net/DoubleClickDistance");
        distance != settings.end() && distance->second >= 0)
        rule.distance = distance->second;
    return rule;
}

std::map<std::string, std::int32_t> desktopSettings(Display* display) {
    const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(display));
    const Window owner =
        XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False));
    if (owner == None) return {};
    const Atom property = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    ErrorTrap trap(display);  // the owner may go away meanwhile
    // The length counts 32-bit units, so LONG_MAX / 4 asks for the whole property; a type other
    // than the property's own atom, or a format other than 8, gives no settings.
    const int status = XGetWindowProperty(display, owner, property, 0, LONG_MAX / 4, False,
                                          property, &type, &format, &items, &after, &data);
    std::map<std::string, std::int32_t> settings;
    if (status == Success && data && type == property && format == 8)
        settings = integerSettings({data, items});
    if (data) XFree(data);
    return settings;
}

}  // namespace platform::x11
