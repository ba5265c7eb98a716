#include "setup/SaverSelection.h"
#include "platform/system/Registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace nivora;

namespace {

// Keys of the tests' own, so that under Wine the prefix's desktop stays as it is.
constexpr char TestRoot[] = "\\Software\\Nivora Tests";
constexpr char Desktop[] = "Software\\Nivora Tests\\Desktop";
constexpr char Note[] = "Software\\Nivora Tests\\Note";
constexpr char Ours[] =
    "C:\\Users\\Ana\\AppData\\Local\\Programs\\Nivora Screensaver\\snowsaver.scr";
constexpr char OursShort[] = "C:\\Users\\Ana\\AppData\\Local\\Programs\\NIVORA~1\\SNOWSA~1.SCR";
constexpr char Mystify[] = "C:\\Windows\\system32\\Mystify.scr";
constexpr char Bubbles[] = "C:\\Windows\\system32\\Bubbles.scr";

// One of the desktop's values: missing, a string or a number.
struct TValue {
    enum { Missing, Text, Number } Kind = Missing;
    std::string String;
    int32_t Integer = 0;
    bool operator==(const TValue&) const = default;
};
const TValue None{};
TValue Str(std::string S) {
    return {TValue::Text, std::move(S), 0};
}
TValue Num(int32_t N) {
    return {TValue::Number, "", N};
}

void Put(TRegistry& Key, const char* Ident, const TValue& Value) {
    if (Value.Kind == TValue::Text)
        Key.WriteString(Ident, Value.String);
    else if (Value.Kind == TValue::Number)
        Key.WriteInteger(Ident, Value.Integer);
    else
        Key.DeleteValue(Ident);
}

TValue Get(TRegistry& Key, const char* Ident) {
    switch (Key.GetDataType(Ident)) {
    case rdString:
        return Str(Key.ReadString(Ident));
    case rdInteger:
        return Num(Key.ReadInteger(Ident));
    default:
        return None;
    }
}

void SetDesktop(const TValue& Saver, const TValue& Active) {
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(std::string("\\") + Desktop, true));
    Put(Registry, TSaverSelection::SaverIdent, Saver);
    Put(Registry, TSaverSelection::ActiveIdent, Active);
}

std::pair<TValue, TValue> DesktopValues() {
    TRegistry Registry;
    if (!Registry.OpenKeyReadOnly(std::string("\\") + Desktop))
        return {None, None};
    return {Get(Registry, TSaverSelection::SaverIdent),
            Get(Registry, TSaverSelection::ActiveIdent)};
}

// What happens to the desktop's values, in the order the installer runs it: the tables'
// writes and removals as the installer does them, the step's commands, the user's choice.
enum TStep { Record, TablesSelect, UserPicksBubbles, Keep, TablesRemove, PutBack };
const std::vector<TStep> Install{Record, TablesSelect};
const std::vector<TStep> Uninstall{Keep, TablesRemove, PutBack};
// Windows removes the older version as an upgrade (the step's put-back is not run); Wine's
// installer runs it as a plain removal.
const std::vector<TStep> WindowsUpgrade{Keep, TablesRemove, Record, TablesSelect};
const std::vector<TStep> WineUpgrade{Keep, TablesRemove, PutBack, Record, TablesSelect};

std::vector<TStep> Story(std::initializer_list<std::vector<TStep>> Parts) {
    std::vector<TStep> Steps;
    for (const auto& Part : Parts)
        Steps.insert(Steps.end(), Part.begin(), Part.end());
    return Steps;
}

void RunStep(TStep Step) {
    TSaverSelection Selection(Ours, OursShort, Desktop, Note);
    switch (Step) {
    case Record:
        Selection.Record();
        break;
    case TablesSelect:
        SetDesktop(Str(OursShort), Str("1"));
        break;
    case UserPicksBubbles:
        SetDesktop(Str(Bubbles), Str("1"));
        break;
    case Keep:
        Selection.Keep();
        break;
    case TablesRemove:
        SetDesktop(None, None);
        break;
    case PutBack:
        Selection.PutBack();
        break;
    }
}

class SaverSelectionTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean() { TRegistry().DeleteKey(TestRoot); }
};

} // namespace

TEST_F(SaverSelectionTest, LeavesTheDesktopAsTheStoryEnds) {
    struct TCase {
        const char* Name;
        TValue Saver, Active;
        std::vector<TStep> Steps;
        TValue SaverAfter, ActiveAfter;
    } Cases[] = {
        {"another saver before: put back", Str(Mystify), Str("1"), Story({Install, Uninstall}),
         Str(Mystify), Str("1")},
        {"none before: none after", None, None, Story({Install, Uninstall}), None, None},
        {"turned off before: off again", Str(Mystify), Str("0"), Story({Install, Uninstall}),
         Str(Mystify), Str("0")},
        {"a number as the desktop's flag", None, Num(1), Story({Install, Uninstall}), None, Num(1)},
        {"the user's later choice stays", Str(Mystify), Str("1"),
         Story({Install, {UserPicksBubbles}, Uninstall}), Str(Bubbles), Str("1")},
        {"upgraded on Windows", Str(Mystify), Str("1"),
         Story({Install, WindowsUpgrade, WindowsUpgrade, Uninstall}), Str(Mystify), Str("1")},
        {"upgraded under Wine", Str(Mystify), Str("1"), Story({Install, WineUpgrade, Uninstall}),
         Str(Mystify), Str("1")},
        {"another chosen, then upgraded", Str(Mystify), Str("1"),
         Story({Install, {UserPicksBubbles}, WindowsUpgrade, Uninstall}), Str(Bubbles), Str("1")},
        {"selected by hand before the install", Str(Ours), Str("1"), Story({Install, Uninstall}),
         None, None},
        {"installed twice over", Str(Mystify), Str("1"), Story({Install, Install, Uninstall}),
         Str(Mystify), Str("1")},
    };
    for (const auto& C : Cases) {
        Clean();
        SetDesktop(C.Saver, C.Active);
        for (TStep Step : C.Steps)
            RunStep(Step);
        const auto [Saver, Active] = DesktopValues();
        EXPECT_EQ(Saver, C.SaverAfter) << C.Name << ": " << Saver.String;
        EXPECT_EQ(Active, C.ActiveAfter) << C.Name << ": " << Active.String;
        EXPECT_FALSE(TRegistry().KeyExists(std::string("\\") + Note) && C.Steps.back() == PutBack)
            << C.Name << ": the note stays after the removal";
    }
}

TEST_F(SaverSelectionTest, KnowsItsOwnPathInEitherFormAndCase) {
    const struct {
        TValue Saver;
        bool Selected;
    } Cases[] = {
        {Str(Ours), true},
        {Str(OursShort), true},
        {Str("c:\\users\\ana\\appdata\\local\\programs\\nivora~1\\snowsa~1.scr"), true},
        {Str(std::string("\"") + Ours + "\""), true},
        {Str(Mystify), false},
        {Str(""), false},
        {Str(std::string(Ours) + " "), false},
        {Num(1), false},
        {None, false},
    };
    for (const auto& C : Cases) {
        SetDesktop(C.Saver, None);
        EXPECT_EQ(TSaverSelection(Ours, OursShort, Desktop, Note).Selected(), C.Selected)
            << C.Saver.String;
    }
}

TEST_F(SaverSelectionTest, PutBackWithoutANoteChangesNothing) {
    SetDesktop(Str(Mystify), Str("1"));
    TSaverSelection(Ours, OursShort, Desktop, Note).PutBack();
    EXPECT_EQ(DesktopValues(), std::pair(Str(Mystify), Str("1")));
}

TEST_F(SaverSelectionTest, RefusesACommandLineItDoesNotKnow) {
    const std::vector<std::vector<const char*>> Cases{
        {"snowsaver-select"},
        {"snowsaver-select", "record", Ours},
        {"snowsaver-select", "install", Ours, OursShort},
        {"snowsaver-select", "record", Ours, OursShort, "extra"},
    };
    for (const auto& Arguments : Cases) {
        std::string Error;
        EXPECT_EQ(RunSelectionStep(static_cast<int>(Arguments.size()), Arguments.data(), Error), 2)
            << Arguments.size();
        EXPECT_FALSE(Error.empty());
    }
}
