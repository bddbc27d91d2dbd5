#pragma once
// Baseline JFIF encoding with libjpeg-turbo: quality 75, 4:2:0, standard Huffman tables,
// 96 dpi, no thumbnail and no extra segments.

#include <cstdint>
#include <string>
#include <vector>

#include "render.h"

namespace framegen {

std::vector<std::uint8_t> encodeJpeg(const Image& image);

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace framegen
