#pragma once

#include <windows.h>

#include <commdlg.h>

#include "platform/graphics/BitmapFile.h"
#include "platform/system/FileBytes.h"

#include <memory>
#include <string>

namespace nivora {

// The picture beside the open-file dialog's list: a child dialog built in memory, right of
// the standard controls, whose hook loads the bitmap the user selects and draws it scaled
// into its area, keeping its proportions. Anything that is no bitmap shows an empty area.
// The picture loads on a worker, and is fitted to the area there: a slow or huge file never
// holds the dialog up, and a repaint draws the small copy.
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

    // Where picture files are opened (a test's slow file).
    void SetOpener(TFileOpener Open) { FOpen = std::move(Open); }
    // What a selection does: the area empties and the picture at Path starts loading; a load
    // still under way is given up, and its worker stops.
    void Show(const std::string& Path);
    // What the dialog's timer does while a picture loads: the picture shows once it has
    // come, and is given up FileReadLimit after it was asked for. Now as GetTickCount's.
    void CheckLoad(DWORD Now);
    bool Loading() const { return FLoad != nullptr; }
    // The copy fitted to the area that repaints draw; nullptr without one.
    HBITMAP Picture() const { return FPicture; }

private:
    static UINT_PTR CALLBACK HookProc(HWND Dialog, UINT Msg, WPARAM WParam, LPARAM LParam);
    void Select(HWND FileDialog);
    void Draw(const DRAWITEMSTRUCT& Item) const;
    // The side of the square the picture is fitted into.
    int Room() const;
    void SetPicture(HBITMAP Picture);

    HGLOBAL FTemplate = nullptr;
    HBITMAP FPicture = nullptr;
    HWND FDialog = nullptr;
    HWND FArea = nullptr;
    TFileOpener FOpen = OpenDiskFile;
    std::unique_ptr<TBitmapLoad> FLoad;
    DWORD FLoadStarted = 0;
};

} // namespace nivora
