#include "platform/controls/OpenPictureDialog.h"

#include "platform/win32/controls/OpenFileNameHook.h"
#include "platform/win32/controls/PicturePreview.h"

#include <utility>
#include <vector>

namespace nivora {

namespace {

TGetOpenFileName& Hook() {
    static TGetOpenFileName Current;
    return Current;
}

BOOL RunDialog(OPENFILENAMEA& Ofn, DWORD& Error) {
    if (Hook())
        return Hook()(Ofn, Error);
    const BOOL Picked = GetOpenFileNameA(&Ofn);
    Error = Picked ? 0 : CommDlgExtendedError();
    return Picked;
}

} // namespace

TGetOpenFileName SetGetOpenFileNameHook(TGetOpenFileName NewHook) {
    return std::exchange(Hook(), std::move(NewHook));
}

bool ExecuteSystemOpenDialog(TOpenPictureDialog& Dialog) {
    const std::string Filter = SystemFilter(Dialog.Filter());
    // Room for the longest path the system knows.
    std::vector<char> File(32768, '\0');
    if (Dialog.FileName().size() < File.size())
        Dialog.FileName().copy(File.data(), File.size() - 1);

    OPENFILENAMEA Plain{};
    Plain.lStructSize = sizeof Plain;
    Plain.hwndOwner = GetActiveWindow();
    Plain.lpstrFilter = Filter.empty() ? nullptr : Filter.c_str();
    Plain.nFilterIndex = 1;
    Plain.lpstrFile = File.data();
    Plain.nMaxFile = static_cast<DWORD>(File.size());
    Plain.lpstrTitle = Dialog.Title().empty() ? nullptr : Dialog.Title().c_str();
    Plain.lpstrDefExt = Dialog.DefaultExt().empty() ? nullptr : Dialog.DefaultExt().c_str();
    // The saver reads the picture by its full path; the working directory stays ours.
    Plain.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;

    TPicturePreview Preview;
    OPENFILENAMEA WithPreview = Plain;
    DWORD Error = 0;
    BOOL Picked = FALSE;
    const bool Attached = Preview.Attach(WithPreview);
    if (Attached)
        Picked = RunDialog(WithPreview, Error);
    // A system that cannot show the preview fails before showing anything: show it plain.
    if (!Attached || (!Picked && Error != 0)) {
        File.assign(File.size(), '\0');
        if (Dialog.FileName().size() < File.size())
            Dialog.FileName().copy(File.data(), File.size() - 1);
        Picked = RunDialog(Plain, Error);
    }
    if (!Picked)
        return false;
    Dialog.SetFileName(File.data());
    return true;
}

} // namespace nivora
