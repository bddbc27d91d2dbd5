#include "x11/FramePictures.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "x11/X11Connection.h"

namespace platform::x11 {
namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;

}  // namespace

FrameMemory::FrameMemory(Display* display, std::size_t bytes, bool shareWithServer)
    : display_(display) {
    if (shareWithServer && XShmQueryExtension(display_) && makeSegment(bytes)) return;
    // The viewer's own memory: mapped rather than allocated, so that nothing clears it first, and
    // in huge pages where the kernel allows.
    size_ = (std::max<std::size_t>(bytes, 1) + hugePage - 1) / hugePage * hugePage;
    void* mapped = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::runtime_error(std::string("mmap of the frame memory failed: ") +
                                 std::strerror(errno));
    data_ = static_cast<std::uint8_t*>(mapped);
    madvise(data_, size_, MADV_HUGEPAGE);  // a hint: without it the pages are only smaller
}

bool FrameMemory::makeSegment(std::size_t bytes) {
    segment_.shmid = shmget(IPC_PRIVATE, std::max<std::size_t>(bytes, 1), IPC_CREAT | 0600);
    if (segment_.shmid < 0) return false;
    void* address = shmat(segment_.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        return false;
    }
    segment_.shmaddr = static_cast<char*>(address);
    segment_.readOnly = True;  // the server only ever reads the frames
    data_ = static_cast<std::uint8_t*>(address);
    segmentMade_ = true;
    return true;
}

void FrameMemory::attachToServer() {
    if (!segmentMade_ || attached_) return;
    {
        // A server on another machine, or in another IPC namespace, cannot reach the segment.
        ErrorTrap trap(display_);
        attached_ = XShmAttach(display_, &segment_) && !trap.caughtError();
    }
    // Both sides hold it now (or only the viewer): it goes when the last of them lets go.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
}

FrameMemory::~FrameMemory() {
    if (attached_) XShmDetach(display_, &segment_);
    if (segmentMade_)
        shmdt(segment_.shmaddr);
    else if (data_)
        munmap(data_, size_);
}

void ImageDeleter::operator()(XImage* image) const {
    // The pixels and the segment's record belong to FrameMemory, not to the image.
    image->data = nullptr;
    image->obdata = nullptr;
    XDestroyImage(image);
}

void FramePicture::put(Display* display, Drawable drawable, GC gc, int x, int y, int toX, int toY,
                       unsigned width, unsigned height, bool notify) const {
    if (memory_->sharedWithServer())
        XShmPutImage(display, drawable, gc, image_.get(), x, y, toX, toY, width, height,
                     notify ? True : False);
    else
        XPutImage(display, drawable, gc, image_.get(), x, y, toX, toY, width, height);
}

const TileSignatures& FramePicture::tiles(int width, int height) const {
    if (!tilesIfKnown(width, height))
        tiles_.emplace(pixels(), image_->bytes_per_line / 4, width, height);
    return *tiles_;
}

const TileSignatures* FramePicture::tilesIfKnown(int width, int height) const {
    return tiles_ && tiles_->width() == width && tiles_->height() == height ? &*tiles_ : nullptr;
}

void requireTrueColour(Display* display) {
    const Visual* visual = DefaultVisual(display, DefaultScreen(display));
    const int depth = DefaultDepth(display, DefaultScreen(display));
    if (visual->c_class != TrueColor || depth != 24 || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        throw std::runtime_error(
            "the display must show 24-bit colour (TrueColor, 8 bits a colour)");
}

ImageHolderDecoding::ImageHolderDecoding(Display* display,
                                         std::span<const std::span<const std::byte>> jpegs,
                                         bool shareWithServer)
    : display_(display), places_(jpeg::placeOneAfterAnother(jpegs)) {
    memory_ = std::make_shared<FrameMemory>(display, jpeg::totalBytes(places_), shareWithServer);
    decoding_ = std::make_unique<jpeg::ParallelDecode>(jpegs, places_, memory_->data());
    memory_->attachToServer();  // a round trip to the server, while the helpers decode
}

std::vector<std::shared_ptr<const FramePicture>> ImageHolderDecoding::finish() {
    decoding_->finish();
    const int screen = DefaultScreen(display_);
    Visual* visual = DefaultVisual(display_, screen);
    const auto depth = static_cast<unsigned>(DefaultDepth(display_, screen));
    std::vector<std::shared_ptr<const FramePicture>> pictures;
    for (const jpeg::Placement& place : places_) {
        char* pixels = reinterpret_cast<char*>(memory_->data() + place.offset);
        const auto width = static_cast<unsigned>(place.size.width);
        const auto height = static_cast<unsigned>(place.size.height);
        XImage* image = memory_->sharedWithServer()
                            ? XShmCreateImage(display_, visual, depth, ZPixmap, pixels,
                                              memory_->segment(), width, height)
                            : XCreateImage(display_, visual, depth, ZPixmap, 0, pixels, width,
                                           height, 32, place.pitch());
        if (!image)
            throw std::runtime_error(
                std::string(memory_->sharedWithServer() ? "XShmCreateImage" : "XCreateImage") +
                " failed for a frame picture");
        ImageHandle owned(image);
        // The pixels are laid out blue, green, red, padding; over the wire, Xlib reorders them
        // for a server that wants them the other way round.
        if (!memory_->sharedWithServer()) image->byte_order = LSBFirst;
        pictures.push_back(std::make_shared<const FramePicture>(memory_, std::move(owned)));
    }
    return pictures;
}

std::vector<std::shared_ptr<const FramePicture>> decodeImageHolders(
    Display* display, std::span<const std::span<const std::byte>> jpegs, bool shareWithServer) {
    return ImageHolderDecoding(display, jpegs, shareWithServer).finish();
}

}  // namespace platform::x11
