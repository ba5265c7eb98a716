#include "platform/system/SystemHalf.h"

namespace nivora {

namespace {

class TAlwaysSeen : public IScreenPresence {
public:
    bool Seen() override { return true; }
    int32_t RefreshRate() override { return 0; }
};

} // namespace

std::unique_ptr<IScreenPresence> CreateScreenPresence(TControl&) {
    return std::make_unique<TAlwaysSeen>();
}

} // namespace nivora
