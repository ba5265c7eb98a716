// Until the saver window exists: the snow engine full-screen on a black window, ending on a
// key press or a click, whatever the switch.
#include "platform/Application.h"
#include "platform/Form.h"
#include "sprites/SpriteEngine.h"
#include "sprites/SpriteSurface.h"
#include "sprites/StormSpriteFactory.h"

using namespace nivora;

int main() {
    Application().Initialize();
    auto* Form = Application().CreateForm<TForm>();
    Form->SetCaption("Nivora Screensaver");
    Form->SetBorderStyle(bsNone);
    Form->SetColor(clBlack);
    Form->SetFormStyle(fsStayOnTop);
    Form->SetKeyPreview(true);
    Form->SetWindowState(wsMaximized);

    auto* Surface = new TSpriteSurface(Form);
    Surface->SetParent(Form);
    Surface->SetAlign(alClient);
    Surface->SetBitDepth(bd16);
    Surface->SetAutoBlank(true);
    Surface->SetAnimationInterval(5);
    auto* Snow = new TSpriteEngine(Form);
    Snow->SetSpriteSurface(Surface);
    auto* Storm = new TStormSpriteFactory(Form);
    Storm->SetParticles(700);
    Storm->SetStormType(stSnow);
    Storm->SetColorIndexSnow(65503);

    auto End = [Form, Surface] {
        Surface->SetActive(false);
        Form->Close();
    };
    Form->OnKeyDown = [End](TObject*, uint16_t&, TShiftState) { End(); };
    Surface->OnMouseDown = [End](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { End(); };
    // The storm covers the surface as the first frame finds it, once the window has its
    // full size.
    bool Started = false;
    Surface->BeforeSpriteRender = [&Started, Snow, Storm](TObject*, TCanvas*, TDIBCanvas* Dib) {
        if (Started)
            return;
        Started = true;
        Storm->SetStormWidth(Dib->Width());
        Storm->SetStormHeight(Dib->Height());
        Snow->AddSprite(Storm->CreateSprite());
    };
    Form->OnShow = [Surface](TObject*) { Surface->SetActive(true); };
    Application().Run();
    return 0;
}
