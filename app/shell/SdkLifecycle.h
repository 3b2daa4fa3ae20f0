// Starting and releasing the two SDKs, through the adapter only.
#pragma once

namespace SdkLifecycle {

// Start-up: QTQAdapterInit(), then QTQAdapterSetEncription(0, true), which
// starts both SDKs on first use; its result is not examined, the program
// runs on without them.
void start();
// Shutdown after a normal end: QTQAdapterRelease().
void release();

} // namespace SdkLifecycle
