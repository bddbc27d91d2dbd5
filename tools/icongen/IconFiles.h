#pragma once
// The icon in the file formats that carry it: the Windows icon resources (each image as a device-
// independent bitmap with its mask, and the group that lists them) and PNG for the Linux desktop.

#include <cstdint>
#include <span>
#include <vector>

#include "IconArt.h"

namespace icongen {

using Bytes = std::vector<std::uint8_t>;

// One image as an icon image resource holds it: header, palette, colour rows, mask rows, bottom-up.
Bytes iconImageResource(const IconImage& image);

// The group resource that lists the images under their resource IDs, in order.
struct GroupEntry {
    const IconImage* image;
    std::uint16_t resourceId;
};
Bytes iconGroupResource(std::span<const GroupEntry> entries);

// A PNG file of the image, 8-bit RGBA; transparent pixels get alpha 0. Stored without compression.
Bytes png(const IconImage& image);

}  // namespace icongen
