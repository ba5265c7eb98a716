// Frames per second of the saver's surface on a real window: 1366 x 768 in 16-bit colour,
// 700 snow flakes, a frame asked for every 5 ms. Prints the rate and the share of one core
// the process used meanwhile.
#include "FrameMeter.h"
#include "platform/controls/Application.h"
#include "platform/controls/Form.h"
#include "sprites/SpriteEngine.h"
#include "sprites/SpriteSurface.h"
#include "sprites/StormSpriteFactory.h"

#include <cstdlib>

using namespace nivora;

int main(int Argc, char** Argv) {
    const int Seconds = Argc > 1 ? std::atoi(Argv[1]) : 5;
    Application().Initialize();
    auto* Form = Application().CreateForm<TForm>();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 1366, 768);
    auto* Surface = new TSpriteSurface(Form);
    Surface->SetParent(Form);
    Surface->SetAlign(alClient);
    Surface->SetBitDepth(bd16);
    Surface->SetAutoBlank(true);
    Surface->SetAnimationInterval(5);
    auto* Engine = new TSpriteEngine(Form);
    Engine->SetSpriteSurface(Surface);
    auto* Storm = new TStormSpriteFactory(Form);
    Storm->SetParticles(700);
    Storm->SetStormWidth(1366);
    Storm->SetStormHeight(768);
    Storm->SetColorIndexSnow(65503);
    Engine->AddSprite(Storm->CreateSprite());

    MeasureFrames(Form, Surface, Seconds);
    Form->OnShow = [&](TObject*) { Surface->SetActive(true); };
    Application().Run();
    return 0;
}
