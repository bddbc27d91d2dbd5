// framegen: renders the viewer's 24 animation frames as JPEG files.
//
//   framegen --out DIR [--frame N]... [--threads N] [--samples N]
//
// Without --frame it renders the whole cycle, frame00.jpg to frame23.jpg.

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "framing.h"
#include "jpeg_writer.h"
#include "mechanism.h"
#include "render.h"

namespace {

struct Options {
    std::string outDir;
    std::vector<int> frames;
    framegen::RenderSettings settings;
};

// std::stoi skips leading whitespace and throws for text that is no number or out of int range;
// comparing used with the length also rejects trailing text such as "12x".
int parseInt(const std::string& flag, const char* text, int low, int high) {
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used != std::string(text).size() || value < low || value > high) {
        throw std::invalid_argument(flag + " wants a number from " + std::to_string(low) + " to " +
                                    std::to_string(high));
    }
    return value;
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Every flag takes a value, so a flag in last place has none; this check comes before i
        // moves on.
        if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
        const char* value = argv[++i];
        if (flag == "--out") {
            // A repeated --out replaces the earlier one.
            options.outDir = value;
        } else if (flag == "--frame") {
            // Frames keep the order given and duplicates stay, so a repeated frame is rendered and
            // written again.
            options.frames.push_back(parseInt(flag, value, 0, framegen::kFrameCount - 1));
        } else if (flag == "--threads") {
            options.settings.threads = static_cast<unsigned>(parseInt(flag, value, 1, 1024));
        } else if (flag == "--samples") {
            options.settings.samplesPerSide = parseInt(flag, value, 1, 16);
        } else {
            throw std::invalid_argument("unknown option " + flag);
        }
    }
    if (options.outDir.empty()) throw std::invalid_argument("--out DIR is required");
    // No --frame means the whole cycle, in order.
    if (options.frames.empty()) {
        for (int f = 0; f < framegen::kFrameCount; ++f) options.frames.push_back(f);
    }
    return options;
}

std::string frameName(int frame) {
    char name[32];
    // Two-digit padding: frame 7 becomes frame07.jpg, so the names sort in frame order.
    std::snprintf(name, sizeof name, "frame%02d.jpg", frame);
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = parseOptions(argc, argv);
        const auto start = std::chrono::steady_clock::now();
        // Framed once, before any frame is rendered, so every frame written shares the same
        // camera; the timer includes this step.
        const framegen::StereoRig rig = framegen::frameCamera(options.settings.threads);
        for (int frame : options.frames) {
            const framegen::Scene scene = framegen::buildScene(framegen::poseAt(frame));
            const framegen::Image image = framegen::renderFrame(scene, rig, options.settings);
            const std::string path = options.outDir + "/" + frameName(frame);
            framegen::writeFile(path, framegen::encodeJpeg(image));
            std::printf("%s\n", path.c_str());
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%zu frame(s) in %.1f s\n", options.frames.size(), took.count());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "framegen: %s\n", e.what());
        return 1;
    }
}
