// What the Windows console leaves for the interrupt handler: a run ended by
// Ctrl-C or a closed console window puts the console's mode back too.
#pragma once

namespace quorveld {

// Gives the console back the mode it had when the program started; does
// nothing when the mode was never changed. Safe to call more than once.
void restore_console_mode();

}  // namespace quorveld
