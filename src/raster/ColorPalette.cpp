#include "raster/ColorPalette.h"

#include "platform/core/StrToInt.h"
#include "platform/graphics/PaletteHandle.h"
#include "platform/graphics/SystemPalette.h"
#include "platform/system/System.h"
#include "raster/EPalette.h"

#include <array>
#include <cstddef>

namespace nivora {

namespace {

constexpr std::size_t kEntryCount = 256;
constexpr std::size_t kFirstFree = 10;
constexpr std::size_t kLastFree = 245;
constexpr std::size_t kStaticHigh = 246;

// Used when the display has no static system palette: entries 0-9, then 246-255.
constexpr std::array<TPaletteEntry, 20> kStaticColors = {{
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
}};

bool IsFree(std::size_t Index) {
    return Index >= kFirstFree && Index <= kLastFree;
}

uint8_t LowByte(int32_t Value) {
    return static_cast<uint8_t>(static_cast<uint32_t>(Value) & 0xFFu);
}

} // namespace

TColorPalette::TColorPalette(TComponent* AOwner) : TComponent(AOwner) {
    LoadSystemColors();
    for (std::size_t I = kFirstFree; I <= kLastFree; ++I) {
        const auto V = static_cast<uint8_t>(I);
        FLogPalette.Entries[I] = TPaletteEntry{V, V, V, FEntryFlags};
    }
    RefreshEntryStrings();
}

TColorPalette::~TColorPalette() {
    DeletePaletteHandle();
}

void TColorPalette::Assign(const TObject* Source) {
    const auto* Other = dynamic_cast<const TColorPalette*>(Source);
    if (Other == nullptr)
        return;
    FPaletteEntries = Other->FPaletteEntries;
    SetPalEntryFlag(Other->FPalEntryFlag);
    FEntriesApplied = false;
    UpdatePalette(false);
}

void TColorPalette::Loaded() {
    TComponent::Loaded();
    if (!FPaletteEntries.empty())
        ApplyEntryLines(FPaletteEntries);
    UpdatePalette(true);
}

void TColorPalette::ReadPaletteEntries(const TPaletteLines& Value) {
    FPaletteEntries = Value;
}

void TColorPalette::SetPalEntryFlag(TPalEntryFlag Value) {
    FPalEntryFlag = Value;
    FEntryFlags = Value == pcReserved ? 1 : 4;
}

void TColorPalette::SetImagePalette(const TImage* Image) {
    if (Image == nullptr || !Image->Picture().HasPalette())
        return;
    // Parse pending lines first: UpdatePalette would otherwise parse them afterwards and
    // overwrite the colours just taken from the image.
    if (!FEntriesApplied && !FPaletteEntries.empty())
        ApplyEntryLines(FPaletteEntries);
    const TPaletteEntries& Source = Image->Picture().Palette();
    for (std::size_t I = kFirstFree; I <= kLastFree; ++I) {
        const TPaletteEntry& E = Source[I];
        FLogPalette.Entries[I] = TPaletteEntry{E.Red, E.Green, E.Blue, FEntryFlags};
    }
    UpdatePalette(true);
    if (IsDesigning())
        ShowMessageBox("Palette Data Loaded from TImage " + Image->Name());
}

uint32_t TColorPalette::GetEntry(uint8_t Index) const {
    const TPaletteEntry& E = FLogPalette.Entries[Index];
    return static_cast<uint32_t>(E.Red) | (static_cast<uint32_t>(E.Green) << 8) |
           (static_cast<uint32_t>(E.Blue) << 16) | (static_cast<uint32_t>(E.Flags) << 24);
}

void TColorPalette::ApplyEntryLines(const TPaletteLines& Lines) {
    FEntriesApplied = true;
    if (Lines.empty())
        return;
    if (Lines.size() != kEntryCount)
        throw EPalette("Exactly 256 entries must exist");
    if (&Lines != &FPaletteEntries)
        FPaletteEntries = Lines;
    for (std::size_t I = 0; I < kEntryCount; ++I) {
        if (!ApplyLine(I)) {
            ShowMessageBox("Error Loading Palette Data");
            break;
        }
    }
    UpdatePalette(false);
}

// Each component is stored as soon as it converts, so a bad line keeps what came before it.
bool TColorPalette::ApplyLine(std::size_t Index) {
    std::string Line = FPaletteEntries[Index];
    TPaletteEntry& E = FLogPalette.Entries[Index];
    uint8_t* const Components[] = {&E.Red, &E.Green, &E.Blue};
    for (uint8_t* Component : Components) {
        const std::optional<int32_t> Value = NextValue(Line);
        if (!Value)
            return false;
        *Component = LowByte(*Value);
    }
    E.Flags = IsFree(Index) ? FEntryFlags : 0;
    return true;
}

void TColorPalette::UpdatePalette(bool RefreshLines) {
    DeletePaletteHandle();
    if (!FPaletteEntries.empty() && !FEntriesApplied)
        ApplyEntryLines(FPaletteEntries);
    RecreatePaletteHandle();
    if (RefreshLines)
        RefreshEntryStrings();
}

void TColorPalette::RefreshEntryStrings() {
    FPaletteEntries.clear();
    FPaletteEntries.reserve(kEntryCount);
    for (const TPaletteEntry& E : FLogPalette.Entries)
        FPaletteEntries.push_back(std::to_string(E.Red) + "," + std::to_string(E.Green) + "," +
                                  std::to_string(E.Blue));
}

void TColorPalette::LoadSystemColors() {
    std::array<TPaletteEntry, 20> Colors = kStaticColors;
    if (!SystemStaticColors(Colors))
        Colors = kStaticColors;
    for (std::size_t I = 0; I < kFirstFree; ++I) {
        FLogPalette.Entries[I] = Colors[I];
        FLogPalette.Entries[I].Flags = 0;
        FLogPalette.Entries[kStaticHigh + I] = Colors[kFirstFree + I];
        FLogPalette.Entries[kStaticHigh + I].Flags = 0;
    }
}

std::optional<int32_t> TColorPalette::NextValue(std::string& Line) {
    const std::size_t Comma = Line.find(',');
    if (Comma == std::string::npos)
        return TryStrToInt(Line);
    const std::optional<int32_t> Value = TryStrToInt(Line.substr(0, Comma));
    Line.erase(0, Comma + 1);
    return Value;
}

void TColorPalette::RecreatePaletteHandle() {
    DeletePaletteHandle();
    const TPaletteObject Made = CreatePaletteObject(FLogPalette.Entries);
    if (Made.Failed)
        throw EPalette("CreatePalette failed with Error Code: " + std::to_string(Made.ErrorCode));
    FPaletteHandle = reinterpret_cast<uintptr_t>(Made.Handle);
}

void TColorPalette::DeletePaletteHandle() {
    if (FPaletteHandle != 0)
        DeletePaletteObject(reinterpret_cast<void*>(FPaletteHandle));
    FPaletteHandle = 0;
}

} // namespace nivora
