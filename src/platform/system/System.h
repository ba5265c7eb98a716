#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace nivora {

// Milliseconds since the system started; wraps after 49 days.
uint32_t TimeGetTime();
// Processor time the whole process has used, in seconds.
double ProcessCpuSeconds();

// Lets the main thread handle the input and paint requests waiting for it.
void ProcessMessages();

// A modal message box with an OK button. Tests replace the box to see what it would say;
// the previous hook comes back so they can restore it.
using TMessageBoxHook = std::function<void(const std::string& Text)>;
TMessageBoxHook SetMessageBoxHook(TMessageBoxHook Hook);
void ShowMessageBox(const std::string& Text);

// The error box that reports an exception which reached the message loop. Hooked like the
// message box, by a hook of its own.
TMessageBoxHook SetErrorBoxHook(TMessageBoxHook Hook);
void ShowErrorBox(const std::string& Text);

} // namespace nivora
