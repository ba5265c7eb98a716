#pragma once

#include "platform/controls/Component.h"
#include "platform/controls/Image.h"
#include "platform/graphics/Bitmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nivora {

enum TPalEntryFlag : uint8_t { pcNoCollapse, pcReserved };

using TPaletteLines = std::vector<std::string>;

// The logical palette record as the OS takes it.
struct TLogPalette {
    uint16_t Version = 0x300;
    uint16_t NumEntries = 256;
    TPaletteEntries Entries{};
};

// 256 colours for the 8-bit surface, kept in step as a logical palette record and as text
// lines "red,green,blue" (the stored form). Entries 0-9 and 246-255 are the display's static
// colours and always carry flags 0; entries 10-245 get EntryFlags when they are written.
class TColorPalette : public TComponent {
public:
    explicit TColorPalette(TComponent* AOwner);
    ~TColorPalette() override;

    // From another TColorPalette only; anything else is ignored.
    virtual void Assign(const TObject* Source);
    void Loaded() override;

    bool EntriesApplied() const { return FEntriesApplied; }
    const TPaletteLines& PaletteEntries() const { return FPaletteEntries; }
    void SetPaletteEntries(const TPaletteLines& Value) { ApplyEntryLines(Value); }
    // The form set-up reads stored lines straight in; Loaded parses them.
    void ReadPaletteEntries(const TPaletteLines& Value);

    TPalEntryFlag PalEntryFlag() const { return FPalEntryFlag; }
    // Changes no entry: the flags reach entries 10-245 when they are next written.
    void SetPalEntryFlag(TPalEntryFlag Value);
    uint8_t EntryFlags() const { return FEntryFlags; }

    // Takes entries 10-245 from the palette of the image's picture; keeps no reference. No
    // image, or a picture without a palette, leaves the palette unchanged.
    void SetImagePalette(const TImage* Image);

    const TLogPalette& LogPalette() const { return FLogPalette; }
    // Red in the low byte, then green, blue and flags.
    uint32_t GetEntry(uint8_t Index) const;

    // 0 until an OS palette is made from LogPalette, and always 0 where the OS has none.
    uintptr_t PaletteHandle() const { return FPaletteHandle; }

    // Raises EPalette on a non-empty list that does not hold exactly 256 lines. A line that
    // does not convert stops parsing with one message box; what was parsed stays.
    void ApplyEntryLines(const TPaletteLines& Lines);
    void UpdatePalette(bool RefreshLines);
    void RefreshEntryStrings();
    void LoadSystemColors();

    // Takes the next comma-separated number off the front of Line; nullopt when the text
    // does not convert.
    static std::optional<int32_t> NextValue(std::string& Line);

private:
    bool ApplyLine(std::size_t Index);
    // Deletes the old OS palette and makes one from LogPalette; raises EPalette when the
    // OS fails to.
    void RecreatePaletteHandle();
    void DeletePaletteHandle();

    bool FEntriesApplied = false;
    TPaletteLines FPaletteEntries;
    TPalEntryFlag FPalEntryFlag = pcNoCollapse;
    uint8_t FEntryFlags = 4;
    uintptr_t FPaletteHandle = 0;
    TLogPalette FLogPalette;
};

} // namespace nivora
