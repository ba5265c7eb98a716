#include "platform/controls/ComponentWatch.h"

#include <gtest/gtest.h>

#include <memory>

using namespace nivora;

namespace {

// Counts the removal notices it hears.
class TListener : public TComponent {
public:
    using TComponent::TComponent;
    int Heard = 0;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove)
            ++Heard;
    }
};

TEST(ComponentWatchTest, GoneOnceTheWatchedComponentIsFreedByItselfOrItsOwner) {
    for (const bool ByOwner : {false, true}) {
        auto Form = std::make_unique<TComponent>(nullptr);
        auto* Target = new TListener(ByOwner ? Form.get() : nullptr);
        const TComponentWatch Watch(Target);
        EXPECT_FALSE(Watch.Gone()) << ByOwner;
        if (ByOwner)
            Form.reset();
        else
            delete Target;
        EXPECT_TRUE(Watch.Gone()) << ByOwner;
    }
}

TEST(ComponentWatchTest, AWatchThatEndsFirstLeavesNothingBehind) {
    TScoped<TListener> Target(nullptr);
    { const TComponentWatch Watch(&Target); }
    EXPECT_EQ(Target.Heard, 0);
    // Nor does the target hold on to the watch: its own end tells nobody.
}

} // namespace
