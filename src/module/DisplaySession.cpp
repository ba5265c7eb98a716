/*
 * Runs one saver for each output of a display, kept in FSavers by output id, all on the main
 * thread's loop. The constructor adds savers for the outputs present at the start; after that, Run
 * translates the loop's events into adding, removing, resizing or repainting savers. Key, press
 * and move events are put to a saver's core, whose answer decides whether the session ends.
 * Throughout, a saver is destroyed before the display lets go of its output.
 */
#include "module/DisplaySession.h"

#include "module/OutputPresence.h"
#include "platform/system/System.h"
#include "platform/threads/Synchronize.h"
#include "scene/DisplayScale.h"
#include "text/SmoothText.h"

#include <algorithm>
#include <utility>

namespace nivora {

TDisplaySession::TDisplaySession(IModuleDisplay& Display, const TModuleOptions& Options)
    : FDisplay(Display), FOptions(Options) {
    // Frames are handed over to this thread, woken through the pipe the loop waits on beside
    // the display: made now that the display's own set-up is done.
    InitMainThread();
    for (const TDisplayOutput& Output : FDisplay.Outputs())
        Add(Output);
}

TDisplaySession::~TDisplaySession() {
    // Each saver's pacing thread ends before its image goes.
    FSavers.clear();
}

// The scale in the options wins and is not capped here; next comes the output's own, capped at
// MaxScale; failing both, it is worked out from size and dpi.
int32_t TDisplaySession::ScaleOf(const TDisplayOutput& Output) const {
    if (FOptions.Scale > 0)
        return FOptions.Scale;
    if (Output.Scale > 0)
        return std::min(Output.Scale, TDisplayScale::MaxScale);
    return TDisplayScale::ForScreen(Output.Width, Output.Height, Output.Dpi);
}

void TDisplaySession::Add(const TDisplayOutput& Output) {
    auto Saver = std::make_unique<TSaver>();
    Saver->Output = Output;
    TSmoothTextEngine& Engine = SmoothTextEngine();
    auto Buffer = std::make_unique<TOutputBuffer>(FDisplay.Image(Output.Id), Engine);
    // A plain pointer to the buffer, taken before ownership moves into the module. It is usable
    // only as long as Module lives.
    Saver->Frames = Buffer.get();
    Saver->Module =
        std::make_unique<TSaverModule>(FOptions, Engine, LoadBuiltInScene, std::move(Buffer),
                                       std::make_unique<TOutputPresence>(FDisplay, Output.Id));
    TSaverModule& Module = *Saver->Module;
    // The credit line belongs to the module, so it can be connected only once the module exists.
    Saver->Frames->SetCredit(&Module.Credit());
    const int32_t Scale = ScaleOf(Output);
    Module.SetScale(Scale);
    Module.SetWindowSize(Output.Width, Output.Height);
    Module.Core().Rules().Shown(TimeGetTime());
    // The storm covers the screen, as the saver's covers the desktop.
    Module.Start(std::max(Output.AreaWidth, Output.Width),
                 std::max(Output.AreaHeight, Output.Height), true, Scale);
    FSavers[Output.Id] = std::move(Saver);
}

// Erasing first ends the saver's pacing thread before the output is released. An id without a
// saver is still released.
void TDisplaySession::Remove(uint32_t Id) {
    FSavers.erase(Id);
    FDisplay.ReleaseOutput(Id);
}

// Compares the output's new state with the copy kept from the last change, and does the least that
// fits: rebuild the saver, reshape its storm, or just change the window size. Unknown ids are
// ignored.
void TDisplaySession::Resize(uint32_t Id) {
    const auto It = FSavers.find(Id);
    if (It == FSavers.end())
        return;
    TSaver& Saver = *It->second;
    for (const TDisplayOutput& Output : FDisplay.Outputs()) {
        if (Output.Id != Id)
            continue;
        if (ScaleOf(Output) != ScaleOf(Saver.Output)) {
            // Another scale is another storm and another credit line: a saver anew.
            FSavers.erase(It);
            // The erase above left Saver dangling, so nothing may use it from here on; hence the
            // return.
            Add(Output);
            return;
        }
        const auto Area = [](const TDisplayOutput& O) {
            return std::pair{std::max(O.AreaWidth, O.Width), std::max(O.AreaHeight, O.Height)};
        };
        // Must be worked out before the stored copy is overwritten on the next step. A window
        // growing from 800 x 600 to 1000 x 700 on a 1920 x 1080 area leaves the area as it was, so
        // the storm carries on.
        const bool NewArea = Area(Output) != Area(Saver.Output);
        Saver.Output = Output;
        Saver.Module->SetWindowSize(Output.Width, Output.Height);
        // A screen grown (a monitor added) or a window enlarged beyond it: snow over all of
        // it, as the saver's display change gives.
        if (NewArea)
            Saver.Module->Reshape(Area(Output).first, Area(Output).second, ScaleOf(Output));
        Saver.Frames->Invalidate();
    }
}

// Tells whether an input event should end the session. The saver's core judges it, given the
// pointer and the current time.
bool TDisplaySession::Ends(const TDisplayEvent& Event) {
    const auto It = FSavers.find(Event.Output);
    // With no savers left there is no core to ask, so any key ends the session and pointer events
    // do not.
    if (It == FSavers.end() && FSavers.empty())
        return Event.Kind == deKey;
    // Input from an output without a saver is judged by the first saver instead.
    TSaverCore& Core = (It != FSavers.end() ? It : FSavers.begin())->second->Module->Core();
    const uint32_t Now = TimeGetTime();
    switch (Event.Kind) {
    case deKey:
        return Core.Event(TSaverCore::inKey, Event.Pointer, Now);
    case dePress:
        return Core.Event(TSaverCore::inPress, Event.Pointer, Now);
    case deMove:
        return Core.Event(TSaverCore::inSurfaceMove, Event.Pointer, Now);
    default:
        return false;
    }
}

// Returns 1 when the display went away and 0 otherwise; Signal receives the termination signal, or
// 0 if none ended the loop.
int TDisplaySession::Run(int& Signal) {
    const TDisplayLoop::TEnd End = FLoop.Run(FDisplay, [&](const TDisplayEvent& Event) {
        switch (Event.Kind) {
        case deKey:
        case dePress:
        case deMove:
            if (Ends(Event))
                FLoop.Stop();
            break;
        // Only tells the rules where the pointer rests; unlike a move, it cannot end the session.
        case deRest:
            if (const auto It = FSavers.find(Event.Output); It != FSavers.end())
                It->second->Module->Core().Rules().RestAt(Event.Pointer);
            break;
        // A close request ends the session at once, without asking a core.
        case deClose:
            FLoop.Stop();
            break;
        case deResize:
            Resize(Event.Output);
            break;
        case deExpose:
            if (const auto It = FSavers.find(Event.Output); It != FSavers.end())
                It->second->Frames->Invalidate();
            break;
        case deOutputAdded:
            // The output is looked up afresh, so one already gone is passed over, and the count
            // test keeps a repeated event from replacing a running saver.
            for (const TDisplayOutput& Output : FDisplay.Outputs())
                if (Output.Id == Event.Output && FSavers.count(Output.Id) == 0)
                    Add(Output);
            break;
        case deOutputRemoved:
            Remove(Event.Output);
            break;
        default:
            break;
        }
    });
    Signal = End.Signal;
    return End.DisplayGone ? 1 : 0;
}

} // namespace nivora
