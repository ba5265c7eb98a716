#pragma once

#include <windows.h>

#include <commdlg.h>

namespace nivora {

// The picture beside the open-file dialog's list: a child dialog built in memory, right of
// the standard controls, whose hook loads the bitmap the user selects and draws it scaled
// into its area, keeping its proportions. Anything that is no bitmap shows an empty area.
class TPicturePreview {
public:
    // The control that shows the picture.
    static constexpr int AreaId = 0x4A0;

    TPicturePreview();
    ~TPicturePreview();
    TPicturePreview(const TPicturePreview&) = delete;
    TPicturePreview& operator=(const TPicturePreview&) = delete;

    // Adds the child dialog and its hook to Ofn; false when there is no memory for them.
    // This must outlive the dialog.
    bool Attach(OPENFILENAMEW& Ofn);

private:
    static UINT_PTR CALLBACK HookProc(HWND Dialog, UINT Msg, WPARAM WParam, LPARAM LParam);
    void Select(HWND FileDialog);
    void Draw(const DRAWITEMSTRUCT& Item) const;

    HGLOBAL FTemplate = nullptr;
    HBITMAP FPicture = nullptr;
    HWND FArea = nullptr;
};

} // namespace nivora
