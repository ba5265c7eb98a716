#pragma once

namespace nivora {

// While one exists, the system's sleeps and clock run at millisecond resolution; Windows
// otherwise rounds a 3 ms sleep up to its 15.6 ms tick.
class TMillisecondTimer {
public:
    TMillisecondTimer();
    ~TMillisecondTimer();
    TMillisecondTimer(const TMillisecondTimer&) = delete;
    TMillisecondTimer& operator=(const TMillisecondTimer&) = delete;
};

} // namespace nivora
