#pragma once

// What a platform half provides for the core room: nothing. The core (the base object, the
// exceptions, rectangles, the random source, number parsing) is the same on every system.
// A half may keep helpers of its own under <half>/core/, as win32 keeps its text widening;
// only that half's files include them. How halves are put together: platform/README.md.
