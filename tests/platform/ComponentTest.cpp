#include "platform/controls/Component.h"

#include <gtest/gtest.h>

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
    ~TLinked() override {
        Destroying();
        DestroyComponents();
        FLog.push_back("free " + Name());
    }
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
    TLinked Keeper(nullptr, "keeper", Log);
    {
        TLinked Kept(nullptr, "kept", Log);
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
        TLinked Keeper(nullptr, "keeper", Log);
        Keeper.Link(Kept.get());
    }
    Log.clear();
    Kept.reset();
    EXPECT_EQ(Log, (TLog{"free kept"}));
}

TEST(ComponentTest, LoadedEndsLoading) {
    TComponent C(nullptr);
    C.SetLoading();
    EXPECT_TRUE(C.IsLoading());
    C.Loaded();
    EXPECT_FALSE(C.IsLoading());
}

} // namespace
