#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace nivora {

// Natively the clipboard is one in-memory clipboard per process. Another program adds a
// format whose data only it can read (owner-drawn, private, a drawing object of its own),
// which SetData refuses to put there.
void PutMemoryClipboardHandle(uint32_t Format);
// Another program offers Data in Format and renders it only when asked, which takes Render.
void PutMemoryClipboardDelayed(uint32_t Format, const std::vector<uint8_t>& Data,
                               std::chrono::milliseconds Render);
// How many times an owner has been made to render so far.
int32_t MemoryClipboardRenders();
// The system's change notice reaches every clipboard that listens for it.
void NotifyMemoryClipboardListeners();
// The notice is queued for every clipboard that listens, as for a thread busy elsewhere; it
// is taken by the clipboard's TakeQueuedNotices, and dropped when it stops listening.
void QueueMemoryClipboardNotices();
// The program that owns the clipboard's contents stops answering, or answers again.
void SetMemoryClipboardOwnerHung(bool Hung);
// The owner still answers, but takes Delay to let its content go when the clipboard is
// cleared; 0 lets it go at once.
void SetMemoryClipboardClearDelay(std::chrono::milliseconds Delay);
// Listing the formats takes Delay, as a system busy elsewhere makes any look at the
// clipboard slow, an empty one too; 0 lists them at once.
void SetMemoryClipboardListDelay(std::chrono::milliseconds Delay);

} // namespace nivora
