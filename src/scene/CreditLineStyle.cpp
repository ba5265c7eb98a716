#include "scene/CreditLineStyle.h"

#include "text/SmoothLabel.h"

namespace nivora {

void TCreditLineStyle::Apply(TSmoothLabel& Label) {
    Label.SetAutoSize(false);
    Label.SetAlignment(taCenter);
    Label.SetColor(clBlack);
    Label.Font().Name = "Arial";
    Label.Font().Height = -11;
    Label.Font().Color = clGray;
}

} // namespace nivora
