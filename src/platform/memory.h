#pragma once

namespace tarn {

// Hands the memory freed inside the process back to the system, where the C library keeps it
// for later use otherwise. Worth its few milliseconds after a large piece of work whose data is
// gone: the window lives on in the tray for days.
void ReturnFreedMemory();

}  // namespace tarn
