#include "platform/controls/Component.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace nivora;

namespace {

using TLog = std::vector<std::string>;

// Remembers one other component and logs what it hears.
class TLinked : public TComponent {
public:
    TLinked(TComponent* AOwner, std::string Name, TLog& Log) : TComponent(AOwner), FLog(Log) {
        SetName(Name);
    }
    ~TLinked() override { FLog.push_back("free " + Name()); }
    void Link(TComponent* Other) {
        Peer = Other;
        if (Other != nullptr)
            FreeNotification(Other);
    }
    TComponent* Peer = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) {
            FLog.push_back(Name() + " hears " + AComponent->Name());
            if (AComponent == Peer)
                Peer = nullptr;
        }
    }

private:
    TLog& FLog;
};

TEST(ComponentTest, OwnerFreesWhatItOwnsLastFirst) {
    TLog Log;
    auto* Form = new TLinked(nullptr, "form", Log);
    new TLinked(Form, "a", Log);
    new TLinked(Form, "b", Log);
    EXPECT_EQ(Form->ComponentCount(), 2);
    EXPECT_EQ(Form->Components(1)->Name(), "b");
    delete Form;
    // The form hears of each removal and passes it to the others it owns.
    EXPECT_EQ(Log,
              (TLog{"a hears b", "form hears b", "free b", "form hears a", "free a", "free form"}));
}

TEST(ComponentTest, LinkedComponentsHearOfEachOthersRemoval) {
    TLog Log;
    TScoped<TLinked> Keeper(nullptr, "keeper", Log);
    {
        TScoped<TLinked> Kept(nullptr, "kept", Log);
        Keeper.Link(&Kept);
        Kept.Link(&Keeper);
    }
    EXPECT_EQ(Keeper.Peer, nullptr);
    // And the survivor holds no pointer back: freeing it now is clean.
}

TEST(ComponentTest, ReceiverFreedFirstIsNotToldLater) {
    TLog Log;
    auto Kept = std::make_unique<TLinked>(nullptr, "kept", Log);
    {
        TScoped<TLinked> Keeper(nullptr, "keeper", Log);
        Keeper.Link(Kept.get());
    }
    Log.clear();
    Kept.reset();
    EXPECT_EQ(Log, (TLog{"free kept"}));
}

// A class that does more in its destructor than free members and calls nothing by hand.
class TForgetful : public TComponent {
public:
    explicit TForgetful(TComponent* AOwner)
        : TComponent(AOwner), FLabel(std::make_unique<std::string>("forgetful")) {}
    ~TForgetful() override { FLabel.reset(); }
    const std::string& Label() const { return *FLabel; }

private:
    std::unique_ptr<std::string> FLabel;
};

// Owned by a TForgetful, and reads its label as it goes.
class TChild : public TComponent {
public:
    TChild(TForgetful* AOwner, TLog& Log) : TComponent(AOwner), FParent(AOwner), FLog(Log) {}
    ~TChild() override { FLog.push_back("child leaves " + FParent->Label()); }

private:
    TForgetful* FParent;
    TLog& FLog;
};

// Linked to a TForgetful, and reads its label when it hears of its removal.
class TReader : public TComponent {
public:
    explicit TReader(TLog& Log) : TComponent(nullptr), FLog(Log) {}
    void Watch(TForgetful* Target) {
        FTarget = Target;
        FreeNotification(Target);
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == FTarget) {
            FLog.push_back("reader hears " + FTarget->Label());
            FTarget = nullptr;
        }
    }

private:
    TForgetful* FTarget = nullptr;
    TLog& FLog;
};

TEST(ComponentTest, NoticesGoOutWhileTheDyingComponentIsWhole) {
    enum TDeath { FreedByOwner, ResetPointer, LeftScope };
    for (TDeath Death : {FreedByOwner, ResetPointer, LeftScope}) {
        SCOPED_TRACE(Death);
        TLog Log;
        const auto Reader = std::make_unique<TReader>(Log);
        const auto Watch = [&](TForgetful* F) {
            Reader->Watch(F);
            new TChild(F, Log);
        };
        switch (Death) {
        case FreedByOwner: {
            auto Owner = std::make_unique<TComponent>(nullptr);
            Watch(new TForgetful(Owner.get()));
            Owner.reset();
            break;
        }
        case ResetPointer: {
            auto F = std::make_unique<TForgetful>(nullptr);
            Watch(F.get());
            F.reset();
            break;
        }
        case LeftScope: {
            TScoped<TForgetful> F(nullptr);
            Watch(&F);
            break;
        }
        }
        EXPECT_EQ(Log, (TLog{"reader hears forgetful", "child leaves forgetful"}));
    }
}

// Its notices could only go out after its destructors: the program stops instead.
TEST(ComponentDeathTest, UnscopedLocalThatOthersHearOfStops) {
    EXPECT_DEATH(
        {
            TComponent Owner(nullptr);
            TComponent Owned(&Owner);
        },
        "TScoped");
}

TEST(ComponentTest, LoadedEndsLoading) {
    TScoped<TComponent> C(nullptr);
    C.SetLoading();
    EXPECT_TRUE(C.IsLoading());
    C.Loaded();
    EXPECT_FALSE(C.IsLoading());
}

} // namespace
