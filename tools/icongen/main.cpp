// Writes the program's icon: the Windows icon group and its three images as raw resource data, and
// the PNG sizes of the Linux desktop's icon theme.
//   icongen <output folder>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "IconFiles.h"

namespace {

void write(const std::filesystem::path& path, const icongen::Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icongen <output folder>\n");
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        std::filesystem::create_directories(out);
        const icongen::IconImage mono32 = icongen::drawMonochrome(32);
        const icongen::IconImage colour32 = icongen::drawColour(32);
        const icongen::IconImage colour16 = icongen::drawColour(16);
        // The group lists its images in this order, under these IDs.
        const icongen::GroupEntry group[] = {
            {&mono32, 30001}, {&colour32, 30002}, {&colour16, 30003}};
        for (const icongen::GroupEntry& entry : group)
            write(out / ("icon-" + std::to_string(entry.resourceId) + ".bin"),
                  icongen::iconImageResource(*entry.image));
        write(out / "icon-group.bin", icongen::iconGroupResource(group));
        write(out / "icon-16.png", icongen::png(colour16));
        write(out / "icon-32.png", icongen::png(colour32));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "icongen: %s\n", error.what());
        return 1;
    }
    return 0;
}
