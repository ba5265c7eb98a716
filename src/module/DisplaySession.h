#pragma once

#include "module/DisplayLoop.h"
#include "module/ModuleDisplay.h"
#include "module/OutputBuffer.h"
#include "module/SaverModule.h"

#include <map>
#include <memory>

namespace nivora {

// The saver on every output of an open display, from the first frame to the input, close,
// signal or lost display that ends it: one saver (scene, storm, credit line) per output,
// each at the output's scale, outputs added and removed as the display reports them.
class TDisplaySession {
public:
    TDisplaySession(IModuleDisplay& Display, const TModuleOptions& Options);
    ~TDisplaySession();
    TDisplaySession(const TDisplaySession&) = delete;
    TDisplaySession& operator=(const TDisplaySession&) = delete;

    // The exit code; Signal is the termination signal that ended it, or 0.
    int Run(int& Signal);

private:
    struct TSaver {
        TDisplayOutput Output;
        TOutputBuffer* Frames = nullptr; // owned by the module's surface
        std::unique_ptr<TSaverModule> Module;
    };

    void Add(const TDisplayOutput& Output);
    void Remove(uint32_t Id);
    void Resize(uint32_t Id);
    // Whether this input ends the saver.
    bool Ends(const TDisplayEvent& Event);
    int32_t ScaleOf(const TDisplayOutput& Output) const;

    IModuleDisplay& FDisplay;
    const TModuleOptions& FOptions;
    TDisplayLoop FLoop;
    std::map<uint32_t, std::unique_ptr<TSaver>> FSavers;
};

} // namespace nivora
