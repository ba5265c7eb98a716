/*
 * Decodes a picture held as a raw-data resource of the running executable into a 32-bit bitmap.
 * LoadPictureResource finds the bytes and chains Windows Imaging Component objects over them:
 * stream, decoder, first frame, and a format converter from which rows are pulled one at a time.
 * Check turns a failed imaging call into an exception, and the holders then release whatever was
 * made so far. The caller's bitmap is replaced only after the last row has arrived, so a failed
 * decode leaves it as it was.
 */
#include "platform/graphics/GraphicsHalf.h"

#include "platform/core/Exceptions.h"

#include <wincodec.h>
#include <windows.h>

namespace nivora {

namespace {

// Releases a COM interface when it goes.
template <class T> class TComRef {
public:
    TComRef() = default;
    ~TComRef() {
        if (FPointer != nullptr)
            FPointer->Release();
    }
    TComRef(const TComRef&) = delete;
    TComRef& operator=(const TComRef&) = delete;
    // Gives the slot itself to calls that return an interface through a pointer. What the slot
    // already holds is not released, so use it once, on an empty holder.
    T** operator&() { return &FPointer; }
    T* operator->() const { return FPointer; }
    T* Get() const { return FPointer; }

private:
    T* FPointer = nullptr;
};

// COM on this thread for as long as it lives, unless the thread already has it its own way.
class TComScope {
public:
    // S_FALSE, for a thread that already has COM in this mode, counts as success and needs its own
    // CoUninitialize. A thread in another mode gives a failure, and then there is nothing to undo.
    TComScope() : FResult(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~TComScope() {
        if (SUCCEEDED(FResult))
            CoUninitialize();
    }
    TComScope(const TComScope&) = delete;
    TComScope& operator=(const TComScope&) = delete;

private:
    HRESULT FResult;
};

void Check(HRESULT Result) {
    if (FAILED(Result))
        throw EInvalidGraphic("Picture cannot be decoded");
}

} // namespace

void LoadPictureResource(TBitmap& Bitmap, const std::string& ResName) {
    HMODULE Module = GetModuleHandleA(nullptr);
    HRSRC Info = FindResourceA(Module, ResName.c_str(), MAKEINTRESOURCEA(10)); // RT_RCDATA
    HGLOBAL Handle = Info != nullptr ? LoadResource(Module, Info) : nullptr;
    const void* Data = Handle != nullptr ? LockResource(Handle) : nullptr;
    const DWORD Size = Info != nullptr ? SizeofResource(Module, Info) : 0;
    if (Data == nullptr || Size == 0)
        throw EResNotFound(ResName);

    // Declared before the holders below and so destroyed after them: interfaces must be released
    // while COM is still up.
    const TComScope Com;
    TComRef<IWICImagingFactory> Factory;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_IWICImagingFactory, reinterpret_cast<void**>(&Factory)));
    TComRef<IWICStream> Stream;
    Check(Factory->CreateStream(&Stream));
    // The stream only reads; resource memory is never written.
    Check(Stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(Data)), Size));
    TComRef<IWICBitmapDecoder> Decoder;
    Check(Factory->CreateDecoderFromStream(Stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                           &Decoder));
    TComRef<IWICBitmapFrameDecode> Frame;
    Check(Decoder->GetFrame(0, &Frame));
    TComRef<IWICFormatConverter> Converter;
    Check(Factory->CreateFormatConverter(&Converter));
    Check(Converter->Initialize(Frame.Get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                nullptr, 0.0, WICBitmapPaletteTypeCustom));
    UINT Width = 0;
    UINT Height = 0;
    Check(Converter->GetSize(&Width, &Height));
    // The bitmap takes signed sizes; anything above INT32_MAX would turn negative in the casts
    // below.
    if (Width == 0 || Height == 0 || Width > INT32_MAX || Height > INT32_MAX)
        throw EInvalidGraphic("Picture cannot be decoded");

    TBitmap Loaded;
    Loaded.SetPixelFormat(pf32bit);
    Loaded.SetSize(static_cast<int32_t>(Width), static_cast<int32_t>(Height));
    const auto Stride = static_cast<UINT>(Loaded.RowBytes());
    for (int32_t Y = 0; Y < Loaded.Height(); ++Y) {
        const WICRect Row{0, Y, static_cast<INT>(Width), 1};
        uint8_t* P = Loaded.ScanLine(Y);
        Check(Converter->CopyPixels(&Row, Stride, Stride, P));
        // The fourth byte of a pixel carries no colour in this format, so it is set to one known
        // value.
        for (UINT X = 0; X < Width; ++X)
            P[X * 4 + 3] = 0;
    }
    Loaded.SetTransparent(Bitmap.Transparent());
    Bitmap.Assign(&Loaded);
}

} // namespace nivora
