/*
 * Keeps the desktop's saver values in a separate note key and writes them back from there. Record
 * and Keep copy from the desktop key to the note; PutBack copies the other way and then deletes
 * the note. The note key's existence is thus the state that carries over from one run of the
 * program to the next. RunSelectionStep maps one command to one of these calls and turns
 * exceptions into an exit code.
 */
#include "setup/SaverSelection.h"

#include "platform/system/Registry.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace nivora {

namespace {

std::string FromRoot(const std::string& Key) {
    return "\\" + Key;
}

char LowerAscii(char C) {
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

// Paths as the desktop compares them: letters in any case, quotes around it or not.
bool SamePath(std::string A, const std::string& B) {
    if (A.size() >= 2 && A.front() == '"' && A.back() == '"')
        A = A.substr(1, A.size() - 2);
    // An empty short path must not match an empty desktop value. The sizes are compared first
    // because std::equal reads as many characters from B as A has.
    return !B.empty() && A.size() == B.size() &&
           std::equal(A.begin(), A.end(), B.begin(),
                      [](char X, char Y) { return LowerAscii(X) == LowerAscii(Y); });
}

} // namespace

TSaverSelection::TSaverSelection(std::string Saver, std::string ShortSaver, std::string DesktopKey,
                                 std::string NoteKey)
    : FSaver(std::move(Saver)), FShortSaver(std::move(ShortSaver)),
      FDesktopKey(std::move(DesktopKey)), FNoteKey(std::move(NoteKey)) {}

bool TSaverSelection::Selected() {
    TRegistry Registry;
    if (!Registry.OpenKeyReadOnly(FromRoot(FDesktopKey)))
        return false;
    // Anything but a string counts as not selected, so Record and Keep do not stop at their first
    // check.
    const TRegDataType Type = Registry.GetDataType(SaverIdent);
    if (Type != rdString && Type != rdExpandString)
        return false;
    const std::string Current = Registry.ReadString(SaverIdent);
    return SamePath(Current, FSaver) || SamePath(Current, FShortSaver);
}

void TSaverSelection::Record() {
    if (Selected())
        return;
    TRegistry Registry;
    const bool NoneSelected =
        !Registry.OpenKeyReadOnly(FromRoot(FDesktopKey)) || !Registry.ValueExists(SaverIdent);
    if (NoneSelected && Registry.KeyExists(FromRoot(FNoteKey)))
        return;
    // With no saver selected and no note yet, this still creates the note key, without a saver
    // value; PutBack then clears the desktop's value instead of returning early.
    CopyValues(FDesktopKey, FNoteKey);
}

void TSaverSelection::Keep() {
    if (!Selected())
        CopyValues(FDesktopKey, FNoteKey);
}

void TSaverSelection::PutBack() {
    TRegistry Registry;
    if (!Registry.KeyExists(FromRoot(FNoteKey)))
        return;
    CopyValues(FNoteKey, FDesktopKey);
    // Deleted only after the copy: if CopyValues throws, the note is still there for another
    // attempt.
    if (!Registry.DeleteKey(FromRoot(FNoteKey)))
        throw ERegistryException("Failed to delete key " + FNoteKey);
}

void TSaverSelection::CopyValues(const std::string& From, const std::string& To) {
    TRegistry Source;
    const bool SourceOpen = Source.OpenKeyReadOnly(FromRoot(From));
    TRegistry Target;
    if (!Target.OpenKey(FromRoot(To), true))
        throw ERegistryException("Failed to create key " + To);
    for (const char* Ident : {SaverIdent, ActiveIdent}) {
        // Stored as the desktop stores them: strings, or a number that some tools write.
        switch (SourceOpen ? Source.GetDataType(Ident) : rdUnknown) {
        case rdString:
        case rdExpandString:
            Target.WriteString(Ident, Source.ReadString(Ident));
            break;
        case rdInteger:
            Target.WriteInteger(Ident, Source.ReadInteger(Ident));
            break;
        // Removes what an earlier copy left in the target. When the source key could not be
        // opened, both values end up here.
        default:
            if (Target.ValueExists(Ident) && !Target.DeleteValue(Ident))
                throw ERegistryException("Failed to delete '" + std::string(Ident) + "'");
            break;
        }
    }
}

int RunSelectionStep(int argc, const char* const* argv, std::string& Error) {
    // The program's own name counts too: with the command and two paths that makes four.
    if (argc != 4) {
        Error = "usage: snowsaver-select record|keep|put-back SAVER SHORT-SAVER";
        return 2;
    }
    const std::string Command = argv[1];
    TSaverSelection Selection(argv[2], argv[3]);
    try {
        if (Command == "record")
            Selection.Record();
        else if (Command == "keep")
            Selection.Keep();
        else if (Command == "put-back")
            Selection.PutBack();
        else {
            Error = "unknown command '" + Command + "'";
            return 2;
        }
    } catch (const std::exception& E) {
        Error = E.what();
        return 1;
    }
    return 0;
}

} // namespace nivora
