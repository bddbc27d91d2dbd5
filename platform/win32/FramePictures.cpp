/*
 * Decodes each stored JPEG into a shared, immutable 32-bit top-down pixel picture, using one WIC
 * imaging factory for the whole batch. The bytes go through a memory stream into a decoder that
 * must report the JPEG container; its first frame is converted to 32bpp BGR and copied out. The
 * resulting vector keeps the input order, so holder number n is element n-1, and a failure names
 * the holder.
 */
#include "win32/FramePictures.h"

#include <wincodec.h>

#include "win32/Win32Handles.h"

namespace platform::win32 {
namespace {

// Holders count from one: index 0 gives "Image1".
std::string holderName(std::size_t index) { return "Image" + std::to_string(index + 1); }

// Throws the failure of a COM call, naming it.
void check(HRESULT result, const char* call) {
    // The HRESULT goes into the message so the caller can wrap it with the holder's name.
    if (FAILED(result)) throw std::runtime_error(hresultText(call, result));
}

ComPtr<IWICImagingFactory> makeFactory() {
    IWICImagingFactory* factory = nullptr;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_PPV_ARGS(&factory)),
          "CoCreateInstance(CLSID_WICImagingFactory)");
    return ComPtr<IWICImagingFactory>(factory);
}

ComPtr<IWICBitmapDecoder> openJpeg(IWICImagingFactory& factory, std::span<const std::byte> jpeg) {
    IWICStream* rawStream = nullptr;
    check(factory.CreateStream(&rawStream), "IWICImagingFactory::CreateStream");
    const ComPtr<IWICStream> stream(rawStream);
    // The stream only reads: the stored JPEG stays as the program carries it.
    auto* bytes = const_cast<BYTE*>(reinterpret_cast<const BYTE*>(jpeg.data()));
    check(stream->InitializeFromMemory(bytes, static_cast<DWORD>(jpeg.size())),
          "IWICStream::InitializeFromMemory");
    IWICBitmapDecoder* decoder = nullptr;
    check(factory.CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                          &decoder),
          "IWICImagingFactory::CreateDecoderFromStream");
    ComPtr<IWICBitmapDecoder> owned(decoder);
    GUID container{};
    check(owned->GetContainerFormat(&container), "IWICBitmapDecoder::GetContainerFormat");
    // WIC would decode other formats too; anything whose container is not JPEG is refused.
    if (container != GUID_ContainerFormatJpeg)
        throw std::runtime_error("the stored picture is not a JPEG");
    return owned;
}

std::shared_ptr<const PixelPicture> decode(IWICImagingFactory& factory,
                                           std::span<const std::byte> jpeg) {
    const ComPtr<IWICBitmapDecoder> decoder = openJpeg(factory, jpeg);
    IWICBitmapFrameDecode* rawFrame = nullptr;
    // Only the first frame is read.
    check(decoder->GetFrame(0, &rawFrame), "IWICBitmapDecoder::GetFrame");
    const ComPtr<IWICBitmapFrameDecode> frame(rawFrame);
    IWICBitmapSource* rawConverted = nullptr;
    // Whatever the JPEG's own pixel format, each pixel becomes four bytes, blue, green, red and an
    // unused byte, as the BI_RGB 32-bit header expects.
    check(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, frame.get(), &rawConverted),
          "WICConvertBitmapSource");
    const ComPtr<IWICBitmapSource> converted(rawConverted);
    UINT width = 0;
    UINT height = 0;
    check(converted->GetSize(&width, &height), "IWICBitmapSource::GetSize");
    // The product is taken in size_t so it cannot wrap in UINT arithmetic; 640 by 480 gives 307200
    // pixels.
    std::vector<std::uint32_t> pixels(std::size_t{width} * height);
    // Rows are packed with no padding: stride is width times 4, e.g. 2560 bytes for a width of
    // 640, and the buffer is the pixel count times 4.
    check(converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size() * 4),
                                reinterpret_cast<BYTE*>(pixels.data())),
          "IWICBitmapSource::CopyPixels");
    return std::make_shared<const PixelPicture>(static_cast<int>(width), static_cast<int>(height),
                                                std::move(pixels));
}

}  // namespace

PixelPicture::PixelPicture(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
    BITMAPINFOHEADER& header = format_.bmiHeader;
    header.biSize = sizeof header;
    header.biWidth = width;
    // A negative height tells GDI that the first row in memory is the top one.
    header.biHeight = -height;  // top-down rows
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
}

std::vector<std::shared_ptr<const PixelPicture>> decodeImageHolders(
    std::span<const std::span<const std::byte>> jpegs) {
    const ComPtr<IWICImagingFactory> factory = makeFactory();
    std::vector<std::shared_ptr<const PixelPicture>> pictures;
    for (std::size_t i = 0; i < jpegs.size(); ++i) {
        try {
            pictures.push_back(decode(*factory, jpegs[i]));
        } catch (const std::runtime_error& error) {
            // A failure keeps the inner call's text behind the holder's name, e.g. "cannot decode
            // the picture of Image3: ...", and stops at the first bad picture.
            throw std::runtime_error("cannot decode the picture of " + holderName(i) + ": " +
                                     error.what());
        }
    }
    return pictures;
}

}  // namespace platform::win32
