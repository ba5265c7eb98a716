#pragma once

#include "platform/controls/Component.h"

#include <functional>
#include <string>

namespace nivora {

// The system's dialog for choosing a picture file to open, with a preview of the picture
// the user selects beside its list where the system allows one.
class TOpenPictureDialog : public TComponent {
public:
    explicit TOpenPictureDialog(TComponent* AOwner) : TComponent(AOwner) {}

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    // Pairs of a description and its patterns, each part ended by "|":
    // "Bitmaps (*.bmp)|*.bmp|All files|*.*".
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& Value) { FFilter = Value; }
    // Added to a name typed without an extension; without the dot.
    const std::string& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const std::string& Value) { FDefaultExt = Value; }
    // The name shown when the dialog opens; after a pick, the full path picked.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value) { FFileName = Value; }

    // Shows the dialog modally; true when the user picked a file. Natively there is no
    // dialog and the answer is false.
    bool Execute();

private:
    std::string FTitle;
    std::string FFilter;
    std::string FDefaultExt;
    std::string FFileName;
};

// Tests stand in for the user: while a hook is set, Execute runs it instead of the dialog
// and returns its answer; it may set FileName. The previous hook comes back.
using TOpenDialogHook = std::function<bool(TOpenPictureDialog& Dialog)>;
TOpenDialogHook SetOpenDialogHook(TOpenDialogHook Hook);

// Filter in the system's notation: every part ended by a NUL, and one more NUL after the
// last pair. A description left without patterns is dropped; an empty filter stays empty.
std::string SystemFilter(const std::string& Filter);

} // namespace nivora
