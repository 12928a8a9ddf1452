#pragma once
// The sound server's answers to a drain, held back from a stream that has been left.
//
// Qt's audio output of the Qt we build on (6.4) asks the server to drain a stream that ran dry, naming the output
// itself as the answer's target, and leaves the stream without withdrawing that request: when the output is
// destroyed before the answer comes, the server's thread calls into freed memory. Qt's media players play through
// such outputs (the program's own sound does not: see flux_so.h). This file defines libpulse's pa_stream_drain and
// pa_stream_disconnect in the program itself, which the dynamic linker then gives every library of the process in
// place of libpulse's: each drain goes on to libpulse, and its answer reaches the caller only while the stream has
// not been left. Both are called, and answers given, under the lock of the caller's own connection, so a stream left
// gets no answer after pa_stream_disconnect returns.
//
// The executable must export the two names (platform/CMakeLists.txt asks that of every executable that links the
// platform layer), and link this file: a call of installat() pulls it in.
namespace drenatges_pulse {

// Whether the program's own pa_stream_drain is the one the process's libraries reach (false: the executable did not
// export it, and Qt's outputs keep their fault).
bool installat();

} // namespace drenatges_pulse
