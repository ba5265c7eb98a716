#pragma once

#include <string>

namespace nivora {

// The installer's own step around the desktop's choice of saver (SCRNSAVE.EXE and
// ScreenSaveActive below HKEY_CURRENT_USER). The installer's tables select the saver and
// take both values away again on removal; this puts back what was there before: the saver
// chosen before the install, or one the user chose since. What to put back is noted in a
// key of its own, which only this step writes: not below the settings' key, whose deletion
// resets the settings.
class TSaverSelection {
public:
    // Saver: the installed .scr's full path and its short form, either of which the
    // desktop's value may hold. The keys are below HKEY_CURRENT_USER.
    TSaverSelection(std::string Saver, std::string ShortSaver,
                    std::string DesktopKey = "Control Panel\\Desktop",
                    std::string NoteKey = "Software\\Nivora Setup");

    // Whether the desktop's saver is this one.
    bool Selected();
    // On install, before the tables select this saver: notes the saver selected now. One
    // that is selected already (an upgrade, a repair) is not noted; nor is "none" over an
    // earlier note (an upgrade's removal of the older version took the values away).
    void Record();
    // On removal, before the tables take the values away: another saver chosen since the
    // install is noted to be put back.
    void Keep();
    // On removal, after the tables took the values away: the noted values back, the note
    // gone. Without a note nothing changes.
    void PutBack();

    // The desktop's values that are noted and put back.
    static constexpr const char* SaverIdent = "SCRNSAVE.EXE";
    static constexpr const char* ActiveIdent = "ScreenSaveActive";

private:
    // Copies the two values from one key to another; a value missing in From is deleted.
    static void CopyValues(const std::string& From, const std::string& To);

    std::string FSaver;
    std::string FShortSaver;
    std::string FDesktopKey;
    std::string FNoteKey;
};

// One command of the installer's step ("record", "keep" or "put-back", the .scr's full path
// and its short form) run on the current user's registry: 0 when done, 1 when the registry
// refused, 2 for a command line it does not know. Error says why.
int RunSelectionStep(int argc, const char* const* argv, std::string& Error);

} // namespace nivora
