#pragma once

#include <cstdint>

namespace nivora {

// Natively the clipboard is one in-memory clipboard per process. Another program adds a
// format whose data only it can read (owner-drawn, private, a drawing object of its own),
// which SetData refuses to put there.
void PutMemoryClipboardHandle(uint32_t Format);
// The program that owns the clipboard's contents stops answering, or answers again.
void SetMemoryClipboardOwnerHung(bool Hung);

} // namespace nivora
