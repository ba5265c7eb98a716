/*
 * Runs a sprite engine without a window and compares the order of its effects with short text
 * logs. A sprite handed over waits in a pending list; MoveSprites admits the pending ones, moves
 * the active ones through the mover, then removes the dead, while drawing and collision checks
 * walk the active list from its newest sprite. TRig joins surface, mover and engine, whose sprites
 * and handlers write to one shared log that tests mostly filter with Only. Later tests cover the
 * links between engines, surfaces and movers, and what is left of them when one side is replaced
 * or freed.
 */
#include "sprites/SpriteEngine.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/MemoryBuffer.h"
#include "raster/DIBCanvas.h"
#include "sprites/SpriteSurface.h"
#include "sprites/SpriteTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nivora {
namespace {

using spritetest::NameOf;
using spritetest::TLog;
using spritetest::TLogData;
using spritetest::TLogMover;
using spritetest::TLogSprite;

// The entries of Log whose first word is one of Kinds.
TLog Only(const TLog& Log, std::initializer_list<std::string> Kinds) {
    // The kind must open the entry and be followed by a space, so "free" picks "free A" but not
    // "data-free A". The entries keep their order.
    TLog Result;
    for (const std::string& Entry : Log)
        for (const std::string& Kind : Kinds)
            if (Entry.compare(0, Kind.size() + 1, Kind + " ") == 0)
                Result.push_back(Entry);
    return Result;
}

// An engine on a 640 x 480 surface, with a mover that notes every move and handlers that
// note every admission and removal.
struct TRig {
    TRig() {
        // Surface and pixel canvas get the same size, 640 x 480, which is the area that Render
        // clips against.
        Surface.SetBounds(0, 0, 640, 480);
        Surface.SetBitDepth(bd16);
        Dib.SetWidth(640);
        Dib.SetHeight(480);
        Engine.SetSpriteSurface(&Surface);
        Engine.SetSpriteMover(&Mover);
        Engine.OnAddSprite = [this](TObject* Sender, TSprite* S) {
            EXPECT_EQ(Sender, &Engine);
            // The event is noted before the hook runs, so whatever the hook causes stands after
            // this entry in the log.
            Log.push_back("add " + NameOf(S));
            if (AfterAdd)
                AfterAdd(S);
        };
        Engine.OnRemoveSprite = [this](TObject* Sender, TSprite* S) {
            EXPECT_EQ(Sender, &Engine);
            Log.push_back("remove " + NameOf(S));
            if (AfterRemove)
                AfterRemove(S);
        };
    }

    // Hands the sprite to the engine's pending list and returns a plain pointer, good only until
    // the engine frees the sprite. The cast holds because AddSprite gives back the very sprite it
    // was handed.
    TLogSprite* Add(const std::string& Name, float X = 0, float Y = 0, int32_t W = 10,
                    int32_t H = 10) {
        auto S = std::make_unique<TLogSprite>(Name, Log, W, H);
        S->SetX(X);
        S->SetY(Y);
        return static_cast<TLogSprite*>(Engine.AddSprite(std::move(S)));
    }
    void Render() { Engine.RenderSprites(nullptr, Dib); }
    // SpriteCount counts the active sprites alone, so pending ones are left out here, though
    // Engine.Sprites can reach them.
    std::vector<TSprite*> Sprites() const {
        std::vector<TSprite*> Result;
        for (int32_t I = 0; I < Engine.SpriteCount(); ++I)
            Result.push_back(Engine.Sprites(I));
        return Result;
    }

    // The log is declared first and the engine last, so on teardown the engine frees its sprites
    // while the log they write to still lives.
    TLog Log;
    // Optional hooks that a test runs inside an event, to change the engine in the middle of a
    // stage.
    std::function<void(TSprite*)> AfterAdd;
    std::function<void(TSprite*)> AfterRemove;
    TDIBCanvas Dib;
    TScoped<TSpriteSurface> Surface{nullptr};
    TScoped<TLogMover> Mover{nullptr, Log};
    TScoped<TSpriteEngine> Engine{nullptr};
};

// Tests that need a fresh rig for each row of a table build a TRig of their own instead.
class SpriteEngineTest : public ::testing::Test, public TRig {};

TEST_F(SpriteEngineTest, AdmitsOldestFirstAndDrawsNewestFirst) {
    TSprite* A = Add("A");
    TSprite* B = Add("B");
    TSprite* C = Add("C");
    // Nothing is active before MoveSprites. Each admission then puts its sprite at index 0, so A,
    // B and C end up as C, B, A, and both moves and draws follow that order.
    EXPECT_EQ(Engine.SpriteCount(), 0);
    EXPECT_EQ(Engine.Sprites(2), C) << "pending sprites follow the active ones";
    EXPECT_EQ(A->SpriteEngine(), &Engine);
    EXPECT_EQ(B->SpriteSurface(), &Surface);
    // While its event runs the sprite is active and still first in the pending list.
    AfterAdd = [this](TSprite* S) {
        EXPECT_EQ(Engine.Sprites(0), S);
        // SpriteCount is one past the last active index, so it names the head of the pending part.
        EXPECT_EQ(Engine.Sprites(Engine.SpriteCount()), S);
    };

    Engine.MoveSprites();
    Render();

    EXPECT_EQ(Only(Log, {"add", "move", "render"}),
              (TLog{"add A", "add B", "add C", "move C", "move B", "move A", "render C", "render B",
                    "render A"}));
    EXPECT_EQ(Sprites(), (std::vector<TSprite*>{C, B, A}));
}

TEST_F(SpriteEngineTest, SpritesOutsideBothListsRaiseTheListError) {
    struct Case {
        int32_t Index;
        const char* Message;
    };
    // The pending part is asked with the index less the active count.
    const Case Empty[] = {{5, "List index out of bounds (5)"},
                          {0, "List index out of bounds (0)"},
                          {-1, "List index out of bounds (-1)"}};
    // With two active sprites, index 3 is asked as 3 - 2 = 1 and 7 as 5, while the one pending
    // sprite makes only 0 valid. A negative index is reported as given, without the subtraction.
    const Case TwoActiveOnePending[] = {{3, "List index out of bounds (1)"},
                                        {7, "List index out of bounds (5)"},
                                        {-1, "List index out of bounds (-1)"}};
    auto Check = [this](const Case& C) {
        try {
            Engine.Sprites(C.Index);
            // Reached only if the call above returned. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "no error for " << C.Index;
        } catch (const EListError& E) {
            EXPECT_EQ(E.Message(), C.Message);
        }
    };
    for (const Case& C : Empty)
        Check(C);
    Add("A");
    Add("B");
    Engine.MoveSprites();
    TSprite* P = Add("P");
    EXPECT_EQ(Engine.Sprites(2), P);
    for (const Case& C : TwoActiveOnePending)
        Check(C);
}

TEST(SpriteEngineDeferredTest, AdditionsAndRemovalsWaitForTheirStage) {
    struct Case {
        const char* Name;
        std::function<void(TRig&)> Run;
        TLog Expected;
    };
    // Each row scripts one rig and gives the log it must leave. A pass admits, moves and removes
    // in that order, so the place of an entry tells which stage handled the sprite.
    const Case Cases[] = {
        {"added during the movement stage waits a frame",
         [](TRig& R) {
             R.Add("A");
             // The handler keeps its own copy of Once. exchange returns the old value, so B is
             // added at the first move alone; without the flag the moves of the second pass would
             // add more sprites.
             bool Once = false;
             R.Mover.OnMove = [&R, Once](TSprite*) mutable {
                 if (!std::exchange(Once, true))
                     R.Add("B");
             };
             R.Engine.MoveSprites();
             R.Engine.MoveSprites();
         },
         {"add A", "move A", "add B", "move B", "move A"}},
        {"killed in its add event it still moves once",
         [](TRig& R) {
             // The kill comes after admission but removal comes after movement, hence the one move
             // between add and remove.
             R.AfterAdd = [&R](TSprite* S) { R.Engine.KillSprite(S); };
             R.Add("A");
             R.Engine.MoveSprites();
         },
         {"add A", "move A", "remove A", "free A"}},
        {"added and killed between passes",
         [](TRig& R) {
             // A sprite killed while pending is still admitted by the next pass and gets its add
             // event and one move before it is removed.
             R.Engine.KillSprite(R.Add("A"));
             R.Engine.MoveSprites();
         },
         {"add A", "move A", "remove A", "free A"}},
        {"added and killed during the movement stage goes without events",
         [](TRig& R) {
             R.Add("A");
             R.Engine.MoveSprites();
             bool Once = false;
             R.Mover.OnMove = [&R, Once](TSprite*) mutable {
                 // Here B is added and marked dead in the middle of a pass, so no admission has
                 // seen it. It is freed before A's third move, with no add, move or remove entry.
                 if (!std::exchange(Once, true))
                     R.Add("B")->SetDead(true);
             };
             R.Engine.MoveSprites();
             R.Engine.MoveSprites();
         },
         {"add A", "move A", "move A", "free B", "move A"}},
        {"added by an add event joins the same stage",
         [](TRig& R) {
             R.AfterAdd = [&R](TSprite* S) {
                 // Admission goes on until the pending list is empty, so B is taken in the pass
                 // that took A. The name check keeps B's own add event from adding yet another
                 // sprite, which would never end.
                 if (NameOf(S) == "A")
                     R.Add("B");
             };
             R.Add("A");
             R.Engine.MoveSprites();
         },
         {"add A", "add B", "move B", "move A"}},
        {"killed by a remove event goes in the same stage",
         [](TRig& R) {
             TSprite* A = R.Add("A");
             TSprite* B = R.Add("B");
             R.Engine.MoveSprites();
             // Removal also goes on until no dead sprite is left: A's remove event kills B, which
             // then goes after A in the same pass. Both had already moved in that pass.
             R.AfterRemove = [&R, B](TSprite* S) {
                 if (NameOf(S) == "A")
                     R.Engine.KillSprite(B);
             };
             R.Engine.KillSprite(A);
             R.Engine.MoveSprites();
         },
         {"add A", "add B", "move B", "move A", "move B", "move A", "remove A", "free A",
          "remove B", "free B"}},
        {"killed three times it is removed once",
         [](TRig& R) {
             TSprite* A = R.Add("A");
             R.Engine.MoveSprites();
             R.Engine.KillSprite(A);
             R.Engine.KillSprite(A);
             // Marking a dead sprite again adds nothing, and the last pass finds no sprite left to
             // move or remove.
             A->SetDead(true);
             R.Engine.MoveSprites();
             R.Engine.MoveSprites();
         },
         {"add A", "move A", "move A", "remove A", "free A"}},
        {"clear kills the active sprites from the last one down",
         [](TRig& R) {
             R.Add("A");
             R.Add("B");
             R.Add("C");
             R.Engine.MoveSprites();
             R.Add("D");
             // The active list is now C, B, A, with D pending. Killing from the end gives the
             // removal order A, B, C, while the next pass admits D, moves it and keeps it.
             R.Engine.Clear();
             R.Engine.MoveSprites();
         },
         {"add A", "add B", "add C", "move C", "move B", "move A", "add D", "move D", "move C",
          "move B", "move A", "remove A", "free A", "remove B", "free B", "remove C", "free C"}},
    };
    for (const Case& C : Cases) {
        // A new rig for each row keeps the logs apart. The comparison comes before the rig is
        // destroyed, so sprites still held by the engine have not yet noted their "free".
        TRig R;
        C.Run(R);
        EXPECT_EQ(Only(R.Log, {"add", "move", "remove", "free"}), C.Expected) << C.Name;
    }
}

TEST_F(SpriteEngineTest, AClearedEngineKeepsItsPendingSprites) {
    Add("A");
    Engine.MoveSprites();
    TSprite* D = Add("D");
    Engine.Clear();
    // Clear leaves a pending sprite as it was, visibility included; the next pass admits D and
    // removes A.
    EXPECT_TRUE(D->Visible());
    Engine.MoveSprites();
    EXPECT_EQ(Sprites(), (std::vector<TSprite*>{D}));
}

TEST_F(SpriteEngineTest, AHiddenEngineDrawsNothingButGoesOnOtherwise) {
    Engine.SetVisible(false);
    // Linked to itself, the engine tests its own sprites against each other. A and B lie at the
    // same place, which gives one pair.
    Engine.AddCollisionEngine(&Engine);
    int Collisions = 0;
    Engine.OnCollision = [&](TObject*, TSprite*, TSprite*) { ++Collisions; };
    Add("A");
    Add("B");

    Engine.MoveSprites();
    Render();
    Engine.CheckCollisions();

    EXPECT_EQ(Only(Log, {"add", "move", "render"}), (TLog{"add A", "add B", "move B", "move A"}));
    EXPECT_EQ(Collisions, 1);
}

TEST(SpriteEngineRenderTest, DrawsOnlySpritesThatOverlapTheClipRectangle) {
    struct Case {
        float X, Y;
        int32_t W, H;
        bool Drawn;
    };
    // Half-open: a sprite that only touches an edge of the 640 x 480 buffer is not drawn.
    const Case Cases[] = {
        {-10, 0, 10, 10, false}, {640, 0, 10, 10, false}, {0, -10, 10, 10, false},
        {0, 480, 10, 10, false}, {-9, -9, 10, 10, true},  {639, 479, 10, 10, true},
        {10, 10, 0, 10, false},  {10, 10, 10, 0, false},  {-50, -50, 800, 600, true},
    };
    // At x = -10 a sprite 10 wide ends at 0, before the first pixel; at -9 it still covers pixel
    // 0, and at (639, 479) it covers the last one. A width or height of zero covers nothing even
    // inside, and the 800 x 600 sprite is drawn although all its corners lie outside.
    for (const Case& C : Cases) {
        TRig R;
        R.Add("S", C.X, C.Y, C.W, C.H);
        R.Engine.MoveSprites();
        R.Render();
        EXPECT_EQ(Only(R.Log, {"render"}).size(), C.Drawn ? 1u : 0u)
            << C.X << ", " << C.Y << " " << C.W << " x " << C.H;
    }
}

TEST_F(SpriteEngineTest, TheClipComesFromTheCanvasAndTheViewFromTheOffsets) {
    TLogSprite* Hidden = Add("Hidden", 20, 20);
    Hidden->SetVisible(false);
    Add("Outside", 100, 0);
    Add("Inside", 95, 95);
    Engine.MoveSprites();

    // A canvas clipped to 100 x 100 over the 640 x 480 pixels.
    TMemoryCanvas Canvas(TPixelTarget{nullptr, 0, 100, 100, pf16bit});
    // The sprite at 95 has five columns and rows below 100, so it is drawn. The one at 100 begins
    // on the clip's edge and is left out, although the pixel canvas would hold it. Hidden lies
    // fully inside, so only its visibility keeps it out.
    Engine.RenderSprites(&Canvas, Dib);
    EXPECT_EQ(Only(Log, {"render"}), (TLog{"render Inside"}));

    // Shifted by the offsets, the sprite at 100 comes into the buffer and the one at 95
    // leaves it through the left edge.
    Log.clear();
    Surface.SetUseVirtualSize(true);
    // 100 - 105 = -5 leaves columns 0 to 4 in view, while 95 - 105 = -10 ends at 0. Render passes
    // no canvas, so the clip is 640 x 480 again.
    Surface.SetOffsetX(105);
    Render();
    EXPECT_EQ(Only(Log, {"render"}), (TLog{"render Outside"}));

    // An engine without a surface draws nothing.
    Log.clear();
    Engine.SetSpriteSurface(nullptr);
    Render();
    EXPECT_TRUE(Only(Log, {"render"}).empty());
}

// Notes each collision as two names run together, in the order the handler gets them: "ab" is a
// against b.
struct TPairLog {
    std::vector<std::string> Pairs;
    // The handler holds this log and Expected by address, so both must be alive whenever the
    // engine checks collisions with it. Then, if given, receives the first sprite once the pair is
    // noted.
    TCollisionEvent Handler(TSpriteEngine& Expected, std::function<void(TSprite*)> Then = {}) {
        return [this, &Expected, Then](TObject* Sender, TSprite* A, TSprite* B) {
            EXPECT_EQ(Sender, &Expected);
            Pairs.push_back(NameOf(A) + NameOf(B));
            if (Then)
                Then(A);
        };
    }
};

TEST_F(SpriteEngineTest, WithinAnEngineEachPairIsTestedOnceLowerIndexFirst) {
    // Added backwards, so that after admission each name is also the sprite's index. All three lie
    // at the same place, so every pair overlaps.
    Add("2");
    Add("1");
    Add("0");
    Engine.MoveSprites();
    Engine.AddCollisionEngine(&Engine);
    TPairLog Log1;
    Engine.OnCollision = Log1.Handler(Engine);
    Engine.CheckCollisions();
    EXPECT_EQ(Log1.Pairs, (std::vector<std::string>{"01", "02", "12"}));

    // Killing sprite 0 at its first pair skips its second; the pair (1, 2) is still tested.
    TPairLog Log2;
    Engine.OnCollision = Log2.Handler(Engine, [this](TSprite* A) { Engine.KillSprite(A); });
    Engine.CheckCollisions();
    EXPECT_EQ(Log2.Pairs, (std::vector<std::string>{"01", "12"}));
}

TEST_F(SpriteEngineTest, OnlyVisibleLiveSpritesWhoseCollisionRectanglesOverlapCollide) {
    // In list order (newest first): 0 and 1 overlap by one pixel until margins take it,
    // 2 only touches 1, 3 is hidden, 4 is dead though visible.
    Add("4", 0, 0);
    Add("3", 0, 0)->SetVisible(false);
    // Sprite 0 covers columns 0 to 9, 1 covers 9 to 18 and 2 covers 19 to 28, so column 9 is the
    // only one shared.
    Add("2", 19, 0);
    Add("1", 9, 0);
    Add("0", 0, 0);
    Engine.MoveSprites();
    // Index 4 holds the oldest sprite, "4". It is made visible after its death, so being dead is
    // all that keeps it from colliding with 0, which lies at the same place.
    Engine.Sprites(4)->SetDead(true);
    Engine.Sprites(4)->SetVisible(true);
    Engine.AddCollisionEngine(&Engine);
    TPairLog Pairs;
    Engine.OnCollision = Pairs.Handler(Engine);
    Engine.CheckCollisions();
    EXPECT_EQ(Pairs.Pairs, (std::vector<std::string>{"01"}));

    // A right margin of 1 cuts sprite 0 to columns 0 to 8, so it no longer meets sprite 1.
    Engine.Sprites(0)->SetMarginRight(1);
    Pairs.Pairs.clear();
    Engine.CheckCollisions();
    EXPECT_TRUE(Pairs.Pairs.empty());
}

TEST_F(SpriteEngineTest, PartnerEnginesAreTestedInEachLinkedDirection) {
    TScoped<TSpriteEngine> Other(nullptr);
    Other.SetSpriteSurface(&Surface);
    Other.AddSprite(std::make_unique<TLogSprite>("y", Log));
    Other.AddSprite(std::make_unique<TLogSprite>("x", Log));
    Other.MoveSprites();
    // Newest first, the lists read a, b and x, y. Neither engine is linked to itself, so no pair
    // such as "ab" may appear.
    Add("b");
    Add("a");
    Engine.MoveSprites();

    TPairLog Forward;
    TPairLog Back;
    Engine.OnCollision = Forward.Handler(Engine);
    Other.OnCollision = Back.Handler(Other);
    // A link works one way: the engine that checks supplies the first sprite and is the sender,
    // and its partner supplies the second.
    Engine.AddCollisionEngine(&Other);
    Engine.CheckCollisions();
    Other.CheckCollisions();
    EXPECT_EQ(Forward.Pairs, (std::vector<std::string>{"ax", "ay", "bx", "by"}));
    EXPECT_TRUE(Back.Pairs.empty()) << "no link from the other engine";

    Other.AddCollisionEngine(&Engine);
    Other.CheckCollisions();
    EXPECT_EQ(Back.Pairs, (std::vector<std::string>{"xa", "xb", "ya", "yb"}));

    Forward.Pairs.clear();
    Engine.RemoveCollisionEngine(&Other);
    Engine.CheckCollisions();
    EXPECT_TRUE(Forward.Pairs.empty());
}

TEST_F(SpriteEngineTest, AFreedPartnerEngineLeavesThePartnerList) {
    Add("a");
    Engine.MoveSprites();
    int Collisions = 0;
    Engine.OnCollision = [&](TObject*, TSprite*, TSprite*) { ++Collisions; };
    {
        // Other is destroyed at the end of this block while still linked. The check after it must
        // find no partner, since a pointer kept in the list would lead to a freed engine.
        TScoped<TSpriteEngine> Other(nullptr);
        Other.AddSprite(std::make_unique<TLogSprite>("x", Log));
        Other.SetSpriteSurface(&Surface);
        Other.MoveSprites();
        Engine.AddCollisionEngine(&Other);
        Engine.CheckCollisions();
        EXPECT_EQ(Collisions, 1);
    }
    Engine.CheckCollisions();
    EXPECT_EQ(Collisions, 1);
}

// Equal priorities do not keep their joining order: the list is sorted after each join, and the
// quicksort swaps entries equal to its pivot. A and B become B, A; C then makes it B, A, C, the
// two ends change places, and C, A, B is left.
TEST(SortEnginesTest, SortsByDescendingPriorityAsTheListQuicksortLeavesTies) {
    struct Case {
        std::vector<int32_t> Joining;
        std::vector<std::string> Expected;
    };
    // Engines named A, B, C, ... join in that order.
    const Case Cases[] = {
        {{0}, {"A"}},
        {{0, 0}, {"B", "A"}},
        {{0, 0, 0}, {"C", "A", "B"}},
        {{0, 0, 0, 0}, {"B", "D", "C", "A"}},
        {{5, 1}, {"A", "B"}},
        {{1, 5}, {"B", "A"}},
        {{2, 7, 2, 7}, {"D", "B", "A", "C"}},
        {{3, 1, 4, 1, 5, 9, 2, 6}, {"F", "H", "E", "C", "A", "G", "D", "B"}},
    };
    for (const Case& C : Cases) {
        // Declared before the engines, so they are destroyed first and leave a surface that still
        // exists.
        TScoped<TSpriteSurface> Surface(nullptr);
        std::vector<std::unique_ptr<TSpriteEngine>> Engines;
        const size_t Count = C.Expected.size();
        for (size_t I = 0; I < Count; ++I) {
            Engines.push_back(std::make_unique<TSpriteEngine>(nullptr));
            Engines.back()->SetName(std::string(1, static_cast<char>('A' + I)));
            // The priority is set before the engine joins, so the sort on joining already sees it.
            Engines.back()->SetPriority(C.Joining[I]);
            Engines.back()->SetSpriteSurface(&Surface);
        }
        std::vector<std::string> Order;
        for (const TSpriteEngine* E : Surface.Engines())
            Order.push_back(E->Name());
        EXPECT_EQ(Order, C.Expected) << ::testing::PrintToString(C.Joining);
    }
}

TEST_F(SpriteEngineTest, APriorityChangeReordersTheSurfaceAtOnce) {
    TScoped<TSpriteEngine> Low(nullptr);
    TScoped<TLogMover> LowMover(nullptr, Log);
    // Moves are noted by the mover, not by the engine, so without one of its own Low would leave
    // no "move" entry.
    Low.SetSpriteMover(&LowMover);
    Engine.SetPriority(5);
    Low.SetPriority(1);
    Low.SetSpriteSurface(&Surface);
    Add("High");
    Low.AddSprite(std::make_unique<TLogSprite>("Low", Log));
    EXPECT_EQ(Surface.Engines(), (std::vector<TSpriteEngine*>{&Engine, &Low}));

    // One frame moves the sprites of both engines before it draws those of either, and each stage
    // follows the surface's list.
    Surface.RenderFrame();
    EXPECT_EQ(Only(Log, {"move", "render"}),
              (TLog{"move High", "move Low", "render High", "render Low"}));

    // Low does not join again: the change of priority alone sorts the surface's list anew, and the
    // next frame moves and draws Low first.
    Low.SetPriority(9);
    EXPECT_EQ(Surface.Engines(), (std::vector<TSpriteEngine*>{&Low, &Engine}));
    Log.clear();
    Surface.RenderFrame();
    EXPECT_EQ(Only(Log, {"move", "render"}),
              (TLog{"move Low", "move High", "render Low", "render High"}));
}

TEST_F(SpriteEngineTest, ANewSurfaceTakesTheEngineAndAllItsSprites) {
    TScoped<TSpriteSurface> Second(nullptr);
    Second.SetBounds(0, 0, 320, 200);
    Second.SetBitDepth(bd16);
    TSprite* Active = Add("A");
    Engine.MoveSprites();
    TSprite* Pending = Add("P");

    // The engine leaves the old surface's list and passes the new surface on to active and pending
    // sprites alike.
    Engine.SetSpriteSurface(&Second);

    EXPECT_TRUE(Surface.Engines().empty());
    EXPECT_EQ(Second.Engines(), (std::vector<TSpriteEngine*>{&Engine}));
    EXPECT_EQ(Active->SpriteSurface(), &Second);
    EXPECT_EQ(Pending->SpriteSurface(), &Second);
    Log.clear();
    // A frame of the old surface must neither admit P nor move A; the frame of the new one does
    // both.
    Surface.RenderFrame();
    EXPECT_TRUE(Only(Log, {"add", "move"}).empty());
    Second.RenderFrame();
    EXPECT_EQ(Only(Log, {"add", "move"}), (TLog{"add P", "move P", "move A"}));
}

TEST_F(SpriteEngineTest, TheMoverPreparesEverySpriteThatEnters) {
    TScoped<TLogMover> Second(nullptr, Log);
    Second.OnInitSprite = [&](TObject* Sender, TSprite* S) {
        EXPECT_EQ(Sender, &Second);
        Log.push_back("event " + NameOf(S));
    };
    // Setting the mover also points the mover back at the engine.
    Engine.SetSpriteMover(&Second);
    EXPECT_EQ(Second.SpriteEngine(), &Engine);

    // Data that a sprite brings along is dropped before the mover sees it.
    auto Owned = std::make_unique<TLogSprite>("A", Log);
    Owned->SetMoverData(std::make_unique<TLogData>("old", Log));
    Log.clear();
    // Preparation happens here and not at admission: the old data goes, the mover notes its init,
    // then its event fires.
    Engine.AddSprite(std::move(Owned));
    EXPECT_EQ(Only(Log, {"data-free", "init", "event"}),
              (TLog{"data-free old", "init A", "event A"}));

    // A new mover re-prepares the active sprites, then the pending ones.
    Engine.MoveSprites();
    // P is prepared by Second while still pending, so sprites in both lists hold data when the
    // mover changes.
    Add("P");
    Log.clear();
    Engine.SetSpriteMover(&Mover);
    EXPECT_EQ(Only(Log, {"data-free", "init", "event"}),
              (TLog{"data-free A", "init A", "data-free P", "init P"}));
    EXPECT_EQ(Second.SpriteEngine(), &Engine) << "the old mover's link stays";

    // No mover: the data goes and nothing new comes.
    Log.clear();
    Engine.SetSpriteMover(nullptr);
    EXPECT_EQ(Only(Log, {"data-free", "init"}), (TLog{"data-free A", "data-free P"}));
    EXPECT_EQ(Engine.Sprites(0)->MoverData(), nullptr);
    EXPECT_EQ(Mover.SpriteEngine(), &Engine);
    Owned = std::make_unique<TLogSprite>("B", Log);
    Owned->SetMoverData(std::make_unique<TLogData>("late", Log));
    Log.clear();
    Engine.AddSprite(std::move(Owned));
    // The log is compared unfiltered: without a mover, adding a sprite may do nothing noted except
    // release its data.
    EXPECT_EQ(Log, (TLog{"data-free late"}));
}

TEST(SpriteMoverTest, TheBaseMoverClearsTheData) {
    // InitSprite is left as inherited, so the call below runs the base version.
    struct TPlainMover : TSpriteMover {
        using TSpriteMover::TSpriteMover;
        void MoveSprite(TSprite*) override {}
    } Plain(nullptr);
    TLog Log;
    TLogSprite S("A", Log);
    S.SetMoverData(std::make_unique<TLogData>("A", Log));
    Plain.InitSprite(&S);
    EXPECT_EQ(S.MoverData(), nullptr);
    EXPECT_EQ(Log, (TLog{"data-free A"}));
}

TEST_F(SpriteEngineTest, AFreedSurfaceOrMoverIsLetGo) {
    TSprite* Active = Add("A");
    Engine.MoveSprites();
    TSprite* Pending = Add("P");

    auto Gone = std::make_unique<TSpriteSurface>(nullptr);
    // Takes the engine from Surface to one that is freed right after. The engine and its sprites
    // in both lists must end with null instead of a pointer to the freed surface.
    Engine.SetSpriteSurface(Gone.get());
    Gone.reset();
    EXPECT_EQ(Engine.SpriteSurface(), nullptr);
    EXPECT_EQ(Active->SpriteSurface(), nullptr);
    EXPECT_EQ(Pending->SpriteSurface(), nullptr);

    // The sprites keep the data of a mover that is gone.
    auto Temporary = std::make_unique<TLogMover>(nullptr, Log);
    Engine.SetSpriteMover(Temporary.get());
    Log.clear();
    Temporary.reset();
    EXPECT_EQ(Engine.SpriteMover(), nullptr);
    EXPECT_TRUE(Only(Log, {"data-free"}).empty());
    // The data belongs to the sprite, so it outlives the mover that made it.
    EXPECT_NE(Active->MoverData(), nullptr);

    Engine.SetSpriteSurface(&Surface);
    Engine.MoveSprites();
    // This pass admits P, but no mover is set, so no move is noted for either sprite.
    EXPECT_EQ(Only(Log, {"add", "move"}), (TLog{"add P"}));
}

TEST(SpriteEngineLifetimeTest, AnOwnerFreesSurfaceAndEngineInEitherOrder) {
    for (const bool SurfaceFirst : {true, false}) {
        TLog Log;
        {
            // The form owns what is created with it, so neither object is deleted by hand. It goes
            // at the end of the block, while Log, to which the sprite writes when freed, is still
            // alive.
            TScoped<TComponent> Form(nullptr);
            TSpriteSurface* Surface = nullptr;
            TSpriteEngine* Engine = nullptr;
            if (SurfaceFirst)
                Surface = new TSpriteSurface(&Form);
            Engine = new TSpriteEngine(&Form);
            if (!SurfaceFirst)
                Surface = new TSpriteSurface(&Form);
            Engine->SetSpriteSurface(Surface);
            Engine->AddSprite(std::make_unique<TLogSprite>("A", Log));
            Engine->OnRemoveSprite = [&](TObject*, TSprite*) { Log.push_back("remove"); };
            Engine->MoveSprites();
        }
        // The log is unfiltered here: whichever component was created first, the sprite is freed
        // exactly once and without a remove event.
        EXPECT_EQ(Log, (TLog{"free A"})) << SurfaceFirst;
    }
}

TEST_F(SpriteEngineTest, AFreedEngineFreesItsSpritesSilentlyAndLeavesItsSurface) {
    // Declared outside the block so that its link back can be read after the engine is gone.
    TScoped<TLogMover> OwnMover(nullptr, Log);
    {
        TScoped<TSpriteEngine> Doomed(nullptr);
        Doomed.SetSpriteSurface(&Surface);
        Doomed.SetSpriteMover(&OwnMover);
        Doomed.OnAddSprite = [&](TObject*, TSprite*) { Log.push_back("add"); };
        Doomed.OnRemoveSprite = [&](TObject*, TSprite*) { Log.push_back("remove"); };
        Doomed.AddSprite(std::make_unique<TLogSprite>("A", Log));
        Doomed.MoveSprites();
        // P stays pending until the engine goes, so both lists hold a sprite then; the active one
        // is freed first.
        Doomed.AddSprite(std::make_unique<TLogSprite>("P", Log));
        Log.clear();
    }
    EXPECT_EQ(Only(Log, {"add", "remove", "free"}), (TLog{"free A", "free P"}));
    EXPECT_EQ(Surface.Engines(), (std::vector<TSpriteEngine*>{&Engine}));
    EXPECT_EQ(OwnMover.SpriteEngine(), nullptr);
}

} // namespace
} // namespace nivora
