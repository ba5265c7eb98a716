#include "scene/CreditLineStyle.h"

#include "text/SmoothLabel.h"

namespace nivora {

void TCreditLineStyle::Apply(TSmoothLabel& Label, int32_t Scale) {
    Label.SetAutoSize(false);
    Label.SetAlignment(taCenter);
    Label.SetColor(clBlack);
    Label.Font().Name = "Arial";
    Label.Font().Height = -11 * (Scale < 1 ? 1 : Scale);
    Label.Font().Color = clGray;
}

} // namespace nivora
