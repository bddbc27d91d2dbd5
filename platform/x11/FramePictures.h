#pragma once
// The image holders' pictures: every stored JPEG decoded once, when the window is made, into
// memory that the X server reads the pixels from: one MIT-SHM segment for all of them, so that
// showing a frame copies nothing on the viewer's side. A server that cannot share memory with the
// viewer (a remote display) is sent the pixels from the same memory instead.

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "Platform.h"
#include "jpeg/FrameSet.h"
#include "x11/FrameTiles.h"

namespace platform::x11 {

// Memory for the pixels of all the frames.
class FrameMemory {
public:
    // A shared-memory segment where the server has MIT-SHM and `shareWithServer` asks for one, the
    // viewer's own memory otherwise.
    FrameMemory(Display* display, std::size_t bytes, bool shareWithServer);
    ~FrameMemory();
    FrameMemory(const FrameMemory&) = delete;
    FrameMemory& operator=(const FrameMemory&) = delete;

    // Has the server attach the segment, if there is one; without the server's help the segment
    // stays the viewer's own memory.
    void attachToServer();

    std::uint8_t* data() const { return data_; }
    bool sharedWithServer() const { return attached_; }
    XShmSegmentInfo* segment() { return &segment_; }

private:
    bool makeSegment(std::size_t bytes);

    Display* display_;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    XShmSegmentInfo segment_{};
    bool segmentMade_ = false;
    bool attached_ = false;
};

struct ImageDeleter {
    void operator()(XImage* image) const;
};
using ImageHandle = std::unique_ptr<XImage, ImageDeleter>;

class FramePicture final : public Picture {
public:
    FramePicture(std::shared_ptr<FrameMemory> memory, ImageHandle image)
        : memory_(std::move(memory)), image_(std::move(image)) {}
    int width() const { return image_->width; }
    int height() const { return image_->height; }
    // The pixels, XRGB, rows of width() pixels.
    const std::uint32_t* pixels() const {
        return reinterpret_cast<const std::uint32_t*>(image_->data);
    }
    // Sends the part of the picture that starts at (x, y) to (toX, toY) of `drawable`. From
    // shared memory, `notify` asks the server for a completion event once it has read the pixels.
    void put(Display* display, Drawable drawable, GC gc, int x, int y, int toX, int toY,
             unsigned width, unsigned height, bool notify) const;
    bool fromSharedMemory() const { return memory_->sharedWithServer(); }

    // The signatures of the tiles of the picture's top-left `width` x `height` pixels, worked out
    // the first time they are asked for; nothing until then.
    const TileSignatures& tiles(int width, int height) const;
    const TileSignatures* tilesIfKnown(int width, int height) const;

private:
    std::shared_ptr<FrameMemory> memory_;  // outlives the image that views it
    ImageHandle image_;
    mutable std::optional<TileSignatures> tiles_;
};

// Throws unless the screen takes the pictures' 32-bit XRGB pixels as they are: a 24-bit TrueColor
// visual with 8 bits a colour.
void requireTrueColour(Display* display);

// Decodes every stored JPEG, on all cores, into one block of memory that the pictures share. The
// decoding starts when this is made and goes on while its maker does other work.
class ImageHolderDecoding {
public:
    ImageHolderDecoding(Display* display, std::span<const std::span<const std::byte>> jpegs,
                        bool shareWithServer);
    // Helps the decoding to its end and gives the pictures, Image1's first. Throws, naming the
    // image holder, when a picture cannot be decoded.
    std::vector<std::shared_ptr<const FramePicture>> finish();

private:
    Display* display_;
    std::vector<jpeg::Placement> places_;
    std::shared_ptr<FrameMemory> memory_;
    std::unique_ptr<jpeg::ParallelDecode> decoding_;
};

// The same, all at once.
std::vector<std::shared_ptr<const FramePicture>> decodeImageHolders(
    Display* display, std::span<const std::span<const std::byte>> jpegs, bool shareWithServer);

}  // namespace platform::x11
