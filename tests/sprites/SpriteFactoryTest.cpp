#include "sprites/SpriteFactory.h"

#include "platform/system/System.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nivora {
namespace {

class TOnlyFactory : public TSpriteFactory {
public:
    TOnlyFactory(TComponent* AOwner, TBitDepths Depths) : TSpriteFactory(AOwner), FDepths(Depths) {}
    TBitDepths SupportedBitDepths() const override {
        ++Asked;
        return FDepths;
    }
    std::unique_ptr<TSprite> CreateSprite() override { return nullptr; }
    mutable int Asked = 0;

private:
    TBitDepths FDepths;
};

class SpriteFactoryTest : public ::testing::Test {
protected:
    SpriteFactoryTest() {
        Previous = SetMessageBoxHook([this](const std::string& Text) { Shown.push_back(Text); });
        Surface->SetBitDepth(bd16);
    }
    ~SpriteFactoryTest() override { SetMessageBoxHook(Previous); }

    TMessageBoxHook Previous;
    std::vector<std::string> Shown;
    std::unique_ptr<TSpriteSurface> Surface = std::make_unique<TSpriteSurface>(nullptr);
};

TEST_F(SpriteFactoryTest, UnsupportedFormatIsToldAndUnlinked) {
    TScoped<TOnlyFactory> Factory(nullptr, {bd8});
    Factory.SetSpriteSurface(Surface.get());
    EXPECT_EQ(Shown, (std::vector<std::string>{
                         "This TSpriteFactory does not support the TSpriteSurface's BitDepth"}));
    EXPECT_EQ(Factory.SpriteSurface(), nullptr);
    Surface.reset(); // no dangling link left behind
}

TEST_F(SpriteFactoryTest, SupportedFormatLinksQuietlyAndIsCheckedAgainWhenLoaded) {
    TScoped<TOnlyFactory> Factory(nullptr, {bd15, bd16});
    Factory.SetLoading();
    Factory.SetSpriteSurface(Surface.get());
    Factory.Loaded();
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(Factory.SpriteSurface(), Surface.get());
    EXPECT_EQ(Factory.Asked, 2);
    EXPECT_FALSE(Factory.IsLoading());
}

TEST_F(SpriteFactoryTest, LinkingNothingChecksNothing) {
    TScoped<TOnlyFactory> Factory(nullptr, {bd8});
    Factory.SetSpriteSurface(nullptr);
    Factory.Loaded();
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(Factory.Asked, 0);
}

TEST_F(SpriteFactoryTest, BitDepthsOnlyReflectsTheFactory) {
    TScoped<TOnlyFactory> Factory(nullptr, {bd16});
    Factory.SetBitDepths({bd8, bd15});
    EXPECT_EQ(Factory.BitDepths(), (TBitDepths{bd16}));
    EXPECT_EQ(Factory.Asked, 1);
}

TEST_F(SpriteFactoryTest, FreedSurfaceUnlinksTheFactory) {
    TScoped<TComponent> Form(nullptr);
    auto* Owned = new TSpriteSurface(&Form);
    Owned->SetBitDepth(bd16);
    TScoped<TOnlyFactory> Direct(nullptr, {bd16});
    auto* Sibling = new TOnlyFactory(&Form, {bd16});
    Direct.SetSpriteSurface(Owned);
    Sibling->SetSpriteSurface(Owned);
    delete Owned;
    EXPECT_EQ(Direct.SpriteSurface(), nullptr);
    EXPECT_EQ(Sibling->SpriteSurface(), nullptr);
    EXPECT_TRUE(Shown.empty());
}

} // namespace
} // namespace nivora
