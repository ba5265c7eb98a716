#include "platform/graphics/GraphicsHalf.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/BitmapFile.h"
#include "platform/win32/graphics/DibHeader.h"

#include <windows.h>

#include <cstring>

namespace nivora {

namespace {

constexpr std::size_t FileHeaderBytes = 14;

// A DIB section of ours, and the device context it was made with.
class TSection {
public:
    explicit TSection(TDibHeader& Info) : FDC(CreateCompatibleDC(nullptr)) {
        FHandle = CreateDIBSection(FDC, AsBitmapInfo(Info), DIB_RGB_COLORS, &FBits, nullptr, 0);
    }
    ~TSection() {
        if (FHandle != nullptr)
            DeleteObject(FHandle);
        DeleteDC(FDC);
    }
    TSection(const TSection&) = delete;
    TSection& operator=(const TSection&) = delete;
    HDC DC() const { return FDC; }
    HBITMAP Handle() const { return FHandle; }
    uint8_t* Bits() const { return static_cast<uint8_t*>(FBits); }

private:
    HDC FDC;
    HBITMAP FHandle = nullptr;
    void* FBits = nullptr;
};

// Has the OS decode a bitmap file held in memory (run-length data, top-down rows, colour
// tables, any masks) into a new Bitmap of the format the file's headers call for. The
// headers are checked first, and the OS is given exactly the bytes they describe.
void DecodeWithOS(const std::vector<uint8_t>& File, TBitmap& Bitmap) {
    const TBitmapFileInfo Info = ReadBitmapFileInfo(File.data(), File.size());
    // Channels that are not kept as stored need scaling onto 0-255; the OS falls short of
    // full brightness for widths other than 5, 6 and 8 bits.
    if (Info.BitCount >= 16 && Info.Format == pf24bit) {
        DecodeBitmapFile(File.data(), File.size(), Bitmap);
        return;
    }
    const bool RunLength = Info.Compression == bcRle8 || Info.Compression == bcRle4;
    const uint8_t* Table = File.data() + Info.ColorTable;
    const std::size_t TableBytes = std::size_t{Info.Colors} * Info.ColorEntryBytes;

    // What the OS reads: the oldest header as it is, any other rewritten as the plain one
    // with its masks, so that nothing in it (colour profiles, unchecked table lengths) sends
    // the OS beyond what we hold; then the colour table. Kept aligned.
    const bool Core = Info.ColorEntryBytes == 3;
    const std::size_t HeaderBytes = Core ? sizeof(BITMAPCOREHEADER) : sizeof(BITMAPINFOHEADER);
    std::vector<uint8_t> Head(File.begin() + FileHeaderBytes,
                              File.begin() +
                                  static_cast<std::ptrdiff_t>(FileHeaderBytes + HeaderBytes));
    if (!Core) {
        BITMAPINFOHEADER H;
        std::memcpy(&H, Head.data(), sizeof H);
        H.biSize = sizeof H;
        H.biClrUsed = Info.Colors;
        H.biClrImportant = 0;
        H.biSizeImage = RunLength ? static_cast<DWORD>(Info.PixelBytes + 2) : 0;
        std::memcpy(Head.data(), &H, sizeof H);
        if (Info.Compression == bcBitfields)
            for (uint32_t Mask : Info.Masks)
                for (int I = 0; I < 4; ++I)
                    Head.push_back(static_cast<uint8_t>(Mask >> (8 * I)));
    }
    Head.insert(Head.end(), Table, Table + TableBytes);
    std::vector<uint32_t> Header((Head.size() + 3) / 4);
    std::memcpy(Header.data(), Head.data(), Head.size());

    // Whole rows, padding included, and an end-of-bitmap code after run-length data, so
    // that the OS never reads past what we hold.
    std::vector<uint8_t> Pixels(File.begin() + static_cast<std::ptrdiff_t>(Info.Pixels),
                                File.begin() +
                                    static_cast<std::ptrdiff_t>(Info.Pixels + Info.PixelBytes));
    if (RunLength) {
        Pixels.push_back(0);
        Pixels.push_back(1);
    } else {
        Pixels.resize(static_cast<std::size_t>(Info.RowBytes) *
                      static_cast<std::size_t>(Info.Height));
    }

    TPaletteEntries Palette{};
    for (uint32_t C = 0; C < Info.Colors; ++C) {
        const uint8_t* E = File.data() + Info.ColorTable + std::size_t{C} * Info.ColorEntryBytes;
        Palette[C] = TPaletteEntry{E[2], E[1], E[0], 0};
    }
    Bitmap.SetPixelFormat(Info.Format);
    Bitmap.SetSize(Info.Width, Info.Height);
    if (Info.Format == pf8bit)
        Bitmap.SetPalette(Palette);

    // The target has the file's own colour table, so 8-bit indexes come across unchanged.
    TDibHeader Target;
    MakeDibHeader(Target, Info.Format, Info.Width, Info.Height,
                  Info.Format == pf8bit ? &Palette : nullptr);
    const TSection Section(Target);
    if (Section.Handle() == nullptr)
        throw EInvalidGraphic();
    // The OS leaves the pixels that run-length data skips as they were: they show the
    // table's first colour, which in an 8-bit section is index 0 as made.
    if (RunLength && Info.Format == pf24bit) {
        const std::size_t Stride = Bitmap.ImageSize() / static_cast<std::size_t>(Info.Height);
        for (int32_t Y = 0; Y < Info.Height; ++Y) {
            uint8_t* P = Section.Bits() + Stride * static_cast<std::size_t>(Y);
            for (int32_t X = 0; X < Info.Width; ++X, P += 3)
                P[0] = Palette[0].Blue, P[1] = Palette[0].Green, P[2] = Palette[0].Red;
        }
    }
    const int Rows =
        SetDIBits(Section.DC(), Section.Handle(), 0, static_cast<UINT>(Info.Height), Pixels.data(),
                  reinterpret_cast<const BITMAPINFO*>(Header.data()), DIB_RGB_COLORS);
    GdiFlush();
    if (Rows != Info.Height)
        throw EInvalidGraphic();
    // The section is bottom-up with rows padded to 4 bytes, like ours.
    std::memcpy(Bitmap.Bits(), Section.Bits(), Bitmap.ImageSize());
    if (Info.Format == pf32bit)
        for (int32_t Y = 0; Y < Info.Height; ++Y) {
            uint8_t* P = Bitmap.ScanLine(Y);
            for (int32_t X = 0; X < Info.Width; ++X)
                P[X * 4 + 3] = 0;
        }
}

} // namespace

void TBitmap::LoadFromFile(const std::string& FileName,
                           const std::function<void(TBitmap&)>& Finish) {
    const std::shared_ptr<TBitmap> Loaded =
        LoadBitmapFile(FileName, WholeFile(DecodeWithOS), OpenDiskFile, FileReadLimit, Finish);
    Loaded->FTransparent = FTransparent;
    Swap(*Loaded);
}

void TBitmap::LoadFromResourceName(const std::string& ResName) {
    HMODULE Module = GetModuleHandleA(nullptr);
    HRSRC Info = FindResourceA(Module, ResName.c_str(), MAKEINTRESOURCEA(2)); // RT_BITMAP
    HGLOBAL Handle = Info != nullptr ? LoadResource(Module, Info) : nullptr;
    const auto* Data =
        static_cast<const uint8_t*>(Handle != nullptr ? LockResource(Handle) : nullptr);
    const DWORD Size = Info != nullptr ? SizeofResource(Module, Info) : 0;
    if (Data == nullptr || Size == 0)
        throw EResNotFound(ResName);
    // A bitmap resource is a file without its file header; the pixels follow the colour
    // table, which a pixel offset of 0 says.
    std::vector<uint8_t> File = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    File.insert(File.end(), Data, Data + Size);
    TBitmap Loaded;
    DecodeWithOS(File, Loaded);
    Loaded.FTransparent = FTransparent;
    Swap(Loaded);
}

} // namespace nivora
