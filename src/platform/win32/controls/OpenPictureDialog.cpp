#include "platform/controls/ControlsHalf.h"
#include "platform/core/Replaceable.h"

#include "platform/win32/controls/OpenFileNameHook.h"
#include "platform/win32/controls/PicturePreview.h"
#include "platform/win32/core/WideText.h"

#include <utility>
#include <vector>

namespace nivora {

namespace {

BOOL SystemGetOpenFileName(OPENFILENAMEW& Ofn, DWORD& Error) {
    const BOOL Picked = GetOpenFileNameW(&Ofn);
    Error = Picked ? 0 : CommDlgExtendedError();
    return Picked;
}

TReplaceable<BOOL(OPENFILENAMEW&, DWORD&)>& RunDialog() {
    static TReplaceable<BOOL(OPENFILENAMEW&, DWORD&)> Call(SystemGetOpenFileName);
    return Call;
}

} // namespace

TGetOpenFileName SetGetOpenFileNameHook(TGetOpenFileName Hook) {
    return RunDialog().Replace(std::move(Hook));
}

bool ExecuteSystemOpenDialog(TOpenPictureDialog& Dialog) {
    // The filter's parts are NUL-separated, which widening keeps.
    const std::wstring Filter = Widen(SystemFilter(Dialog.Filter()));
    const std::wstring Title = Widen(Dialog.Title());
    const std::wstring DefaultExt = Widen(Dialog.DefaultExt());
    const std::wstring Initial = Widen(Dialog.FileName());
    // Room for the longest path the system knows.
    std::vector<wchar_t> File(32768, L'\0');
    if (Initial.size() < File.size())
        Initial.copy(File.data(), File.size() - 1);

    OPENFILENAMEW Plain{};
    Plain.lStructSize = sizeof Plain;
    Plain.hwndOwner = GetActiveWindow();
    Plain.lpstrFilter = Filter.empty() ? nullptr : Filter.c_str();
    Plain.nFilterIndex = 1;
    Plain.lpstrFile = File.data();
    Plain.nMaxFile = static_cast<DWORD>(File.size());
    Plain.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
    Plain.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
    // The saver reads the picture by its full path; the working directory stays ours.
    Plain.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;

    TPicturePreview Preview;
    OPENFILENAMEW WithPreview = Plain;
    DWORD Error = 0;
    BOOL Picked = FALSE;
    const bool Attached = Preview.Attach(WithPreview);
    if (Attached)
        Picked = RunDialog()(WithPreview, Error);
    // A system that cannot show the preview fails before showing anything: show it plain.
    if (!Attached || (!Picked && Error != 0)) {
        File.assign(File.size(), L'\0');
        if (Initial.size() < File.size())
            Initial.copy(File.data(), File.size() - 1);
        Picked = RunDialog()(Plain, Error);
    }
    if (!Picked)
        return false;
    Dialog.SetFileName(NarrowUntilNul(File.data(), File.size()));
    return true;
}

} // namespace nivora
