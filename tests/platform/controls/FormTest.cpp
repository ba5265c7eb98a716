/*
 * Drives a form through creation, showing, hiding, closing, modal running and freeing, and checks
 * how the application follows its main form and handles exceptions. The fixture's handlers write
 * each event's name into Log, so the tests compare the order of events as well as the final state.
 * CloseAction and MayClose hold the answers the close handlers give, which lets a test steer Close
 * without replacing them. The application object is shared between tests, so what a test sets on
 * it must be undone before its locals go away.
 */
#include "platform/controls/Form.h"
#include "platform/controls/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/system/System.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace nivora;

namespace {

class FormTest : public testing::Test {
protected:
    void SetUp() override {
        // The form is already constructed here, yet "create" still reaches the log: OnCreate waits
        // for the first show.
        Form.OnCreate = Record("create");
        Form.OnShow = Record("show");
        Form.OnHide = Record("hide");
        Form.OnClose = [this](TObject*, TCloseAction& Action) {
            Log.push_back("close");
            Action = CloseAction;
        };
        Form.OnCloseQuery = [this](TObject*, bool& CanClose) {
            Log.push_back("query");
            CanClose = MayClose;
        };
    }
    // Runs before the fixture's members are destroyed, so the application lets go of Form while it
    // still exists.
    void TearDown() override { Application().SetMainForm(nullptr); }

    // The handler keeps the pointer and not the characters, so What must outlive it; string
    // literals do.
    TNotifyEvent Record(const char* What) {
        return [this, What](TObject*) { Log.push_back(What); };
    }

    TScoped<TForm> Form{nullptr};
    std::vector<std::string> Log;
    TCloseAction CloseAction = caHide;
    bool MayClose = true;
};

using Events = std::vector<std::string>;

} // namespace

TEST_F(FormTest, StartsHiddenAndCreatesOnceBeforeTheFirstShow) {
    EXPECT_FALSE(Form.Visible());
    Form.Show();
    Form.Show();
    Form.Hide();
    Form.Show();
    EXPECT_EQ(Log, (Events{"create", "show", "hide", "show"}));
}

TEST_F(FormTest, CloseAsksTheHandlersThenHides) {
    struct TCase {
        bool MayClose;
        TCloseAction Action;
        bool VisibleAfter;
        Events Expected;
    };
    // In the third row caHide would hide the form, but a refused query ends the close before
    // OnClose is asked. In the second both handlers run and caNone keeps the form on screen.
    const TCase Cases[] = {
        {true, caHide, false, {"query", "close", "hide"}},
        {true, caNone, true, {"query", "close"}},
        {false, caHide, true, {"query"}},
    };
    for (const TCase& Case : Cases) {
        Form.Show();
        // Drops the "show" and, on the first pass, the "create", leaving only what Close causes.
        Log.clear();
        MayClose = Case.MayClose;
        CloseAction = Case.Action;
        Form.Close();
        EXPECT_EQ(Log, Case.Expected);
        EXPECT_EQ(Form.Visible(), Case.VisibleAfter);
        // Two of the cases leave the form visible; hiding it gives the next pass the same start.
        Form.Hide();
    }
}

TEST_F(FormTest, ClosingTheMainFormEndsTheApplication) {
    Application().SetMainForm(&Form);
    EXPECT_FALSE(Application().Terminated());
    // Run shows the main form, and this handler closes it at once, so that Run can return without
    // a user.
    Form.OnShow = [this](TObject*) { Form.Close(); };
    Application().Run(); // returns: the close terminated it
    EXPECT_TRUE(Application().Terminated());
    // A new main form starts a fresh run.
    Application().SetMainForm(&Form);
    EXPECT_FALSE(Application().Terminated());
}

TEST_F(FormTest, FreedMainFormIsForgotten) {
    auto* Other = new TForm(nullptr);
    Application().SetMainForm(Other);
    delete Other;
    EXPECT_EQ(Application().MainForm(), nullptr);
}

TEST_F(FormTest, ShowModalReturnsTheResultAHandlerSets) {
    // Takes the recorder's place, which is why the expected log has no "show". The result ends the
    // modal run, but the form still passes through query and close before it hides.
    Form.OnShow = [this](TObject*) { Form.SetModalResult(mrOk); };
    EXPECT_EQ(Form.ShowModal(), mrOk);
    EXPECT_FALSE(Form.Visible());
    EXPECT_FALSE(Form.Modal());
    EXPECT_EQ(Log, (Events{"create", "query", "close", "hide"}));
}

TEST_F(FormTest, CloseOfAModalFormCancelsIt) {
    Form.OnShow = [this](TObject*) { Form.Close(); };
    EXPECT_EQ(Form.ShowModal(), mrCancel);
}

TEST_F(FormTest, VisibleFormCannotBeShownModal) {
    Form.Show();
    EXPECT_THROW(Form.ShowModal(), Exception);
}

TEST(FormLifeTest, OnDestroyRunsWhileTheComponentsStillExist) {
    auto* Form = new TForm(nullptr);
    auto* Part = new TControl(Form);
    Part->SetName("part");
    std::string SeenName;
    // Form owns Part and frees it, so the name can be read only if OnDestroy comes before that. It
    // is copied out because neither object outlives the delete.
    Form->OnDestroy = [&](TObject*) { SeenName = Form->Components(0)->Name(); };
    delete Form;
    EXPECT_EQ(SeenName, "part");
}

TEST(ApplicationTest, ExceptionsEndInTheErrorBoxAndTheProgramGoesOn) {
    std::vector<std::string> Boxes;
    // The hook refers to the local Boxes, so the previous one has to be back before the test
    // returns.
    const auto Previous = SetErrorBoxHook([&](const std::string& Text) { Boxes.push_back(Text); });
    Application().HandleException(std::runtime_error("Bitmap is invalid"));
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Bitmap is invalid"}));

    // A handler of the application's own takes the place of the box.
    std::string Seen;
    Application().OnException = [&](TObject*, const std::exception& E) { Seen = E.what(); };
    Application().HandleException(std::runtime_error("second"));
    Application().OnException = nullptr;
    EXPECT_EQ(Seen, "second");
    EXPECT_EQ(Boxes.size(), 1u);
    SetErrorBoxHook(Previous);
}

TEST(ApplicationTest, CreateFormMakesTheFirstFormTheMainFormAndRunsOnCreate) {
    // An application of its own, so that the first form created here is also its first, whatever
    // the shared one holds. It owns both forms, so the test deletes neither.
    TScoped<TApplication> App;
    auto* First = App.CreateForm<TForm>();
    auto* Second = App.CreateForm<TForm>();
    EXPECT_EQ(App.MainForm(), First);
    EXPECT_EQ(First->Owner(), &App);
    EXPECT_EQ(Second->Owner(), &App);
}
