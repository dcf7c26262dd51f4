#pragma once

#include <string_view>

namespace quill {

// Where the process-level tests catch a program at a step of its work, to
// end it there (a signal, Ctrl+C, TerminateProcess) or to have the step fail
// as memory running out would. The environment variable QUILLMERE_TEST_STEP
// names an action and a step: "pause STEP" writes "quillmere: paused at
// STEP (process PID)" on stderr and waits five seconds there; "throw STEP"
// throws std::bad_alloc there. Unset, a step costs a look at the
// environment. The steps: "start" (a program's main, its arguments read),
// "opened NAME" (the temporary file of an export to NAME made), "written"
// (an export's files whole and on disk, none in place yet), "placed NAME"
// (NAME in place, an export of all lists' next file not yet), "read once"
// (the first of two readings of a logbook done, the second not begun).
void TestStep(std::string_view step);

} // namespace quill
