#pragma once

#include "platform/system/Clipboard.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nivora::test {

// Text as the clipboard carries it, with its terminating NUL.
inline std::vector<uint8_t> ClipText(const std::string& Text) {
    return std::vector<uint8_t>(Text.c_str(), Text.c_str() + Text.size() + 1);
}

// A device-independent bitmap of the size given, as a screenshot leaves it.
inline std::vector<uint8_t> Dib(TPictureSize Size) {
    const int32_t Header[] = {40, Size.Width, Size.Height, 1 | (32 << 16), 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> Bytes(sizeof Header +
                               static_cast<std::size_t>(Size.Width) * Size.Height * 4);
    std::memcpy(Bytes.data(), Header, sizeof Header);
    return Bytes;
}

// What a screenshot of that size leaves on the clipboard.
inline std::vector<TClipboardFormat> Picture(TPictureSize Size) {
    return {{cfDib, Dib(Size)}};
}

// The clipboard's queued change notices passed to its OnChange, as the thread serving its
// messages would; all taken first, so a handler that waits while more changes come still ends.
inline void HearQueuedNotices(TClipboard& Clipboard) {
    for (int32_t Left = Clipboard.TakeQueuedNotices(); Left > 0; --Left)
        Clipboard.ChangeNotified();
}

// Another program holding the clipboard open while this lives: a clipboard object of its own
// on a thread of its own.
class TOtherClipboardHolder {
public:
    TOtherClipboardHolder()
        : FThread([this] {
              TClipboard Other;
              Other.Open();
              std::unique_lock Lock(FMutex);
              FHeld = true;
              FChanged.notify_all();
              FChanged.wait(Lock, [this] { return FRelease; });
              Other.Close();
          }) {
        std::unique_lock Lock(FMutex);
        FChanged.wait(Lock, [this] { return FHeld; });
    }
    ~TOtherClipboardHolder() {
        {
            std::lock_guard Lock(FMutex);
            FRelease = true;
        }
        FChanged.notify_all();
        FThread.join();
    }
    TOtherClipboardHolder(const TOtherClipboardHolder&) = delete;
    TOtherClipboardHolder& operator=(const TOtherClipboardHolder&) = delete;

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FHeld = false;
    bool FRelease = false;
    std::thread FThread;
};

} // namespace nivora::test
