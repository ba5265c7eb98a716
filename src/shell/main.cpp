#include "platform/PlaceholderWindow.h"

int main() {
    return nivora::RunPlaceholderWindow();
}
