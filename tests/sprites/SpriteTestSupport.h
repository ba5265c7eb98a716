#pragma once

#include "sprites/Sprite.h"
#include "sprites/SpriteMover.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace nivora::spritetest {

// What sprites, movers and handlers did, in order: "render A", "free A", ...
using TLog = std::vector<std::string>;

// A box of Width x Height pixels at its Position that notes its drawing and its end.
class TLogSprite : public TSprite {
public:
    TLogSprite(std::string AName, TLog& ALog, int32_t AWidth = 10, int32_t AHeight = 10)
        : FName(std::move(AName)), FLog(ALog), FWidth(AWidth), FHeight(AHeight) {}
    ~TLogSprite() override { FLog.push_back("free " + FName); }

    const std::string& Name() const { return FName; }

    void GetBounds(TRect& ARect) override {
        const TPoint P = Position();
        ARect = TRect{P.X, P.Y, P.X + FWidth, P.Y + FHeight};
    }
    void Render(TCanvas*, TDIBCanvas&) override { FLog.push_back("render " + FName); }

private:
    std::string FName;
    TLog& FLog;
    int32_t FWidth;
    int32_t FHeight;
};

inline std::string NameOf(const TSprite* S) {
    return static_cast<const TLogSprite*>(S)->Name();
}

// Mover data that notes when its sprite lets go of it.
class TLogData : public TObject {
public:
    TLogData(std::string AName, TLog& ALog) : FName(std::move(AName)), FLog(ALog) {}
    ~TLogData() override { FLog.push_back("data-free " + FName); }
    const std::string& Name() const { return FName; }

private:
    std::string FName;
    TLog& FLog;
};

// Gives every sprite a TLogData and notes each move; OnMove acts in the middle of the
// engine's movement stage.
class TLogMover : public TSpriteMover {
public:
    TLogMover(TComponent* AOwner, TLog& ALog) : TSpriteMover(AOwner), FLog(ALog) {}

    void InitSprite(TSprite* ASprite) override {
        TSpriteMover::InitSprite(ASprite);
        FLog.push_back("init " + NameOf(ASprite));
        ASprite->SetMoverData(std::make_unique<TLogData>(NameOf(ASprite), FLog));
    }
    void MoveSprite(TSprite* ASprite) override {
        FLog.push_back("move " + NameOf(ASprite));
        if (OnMove)
            OnMove(ASprite);
    }

    std::function<void(TSprite*)> OnMove;

private:
    TLog& FLog;
};

} // namespace nivora::spritetest
