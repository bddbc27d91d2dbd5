#pragma once
// Reads the resources of a Windows program file (PE32+) back from the file itself, and the nodes of
// a version resource, so tests can check what the resource compiler put there.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace pe {

using Bytes = std::vector<std::uint8_t>;

// A resource by numeric type, ID and language.
struct ResourceKey {
    std::uint32_t type;
    std::uint32_t id;
    std::uint32_t language;
    auto operator<=>(const ResourceKey&) const = default;
};

// Every resource of the file that has a numeric type and ID. Throws std::runtime_error when the
// file is not a PE32+ program or its resource directory does not hold together.
std::map<ResourceKey, Bytes> readResources(const std::filesystem::path& file);

// One node of a version resource: its key, its value as stored, and the nodes inside it.
struct VersionNode {
    std::u16string key;
    std::uint16_t type = 0;  // 1 for text, 0 for binary
    Bytes value;
    std::vector<VersionNode> children;

    const VersionNode& child(std::u16string_view name) const;
    // A text value without its terminating zero.
    std::u16string text() const;
};
VersionNode parseVersion(const Bytes& resource);

std::uint16_t read16(const Bytes& bytes, std::size_t offset);
std::uint32_t read32(const Bytes& bytes, std::size_t offset);

}  // namespace pe
