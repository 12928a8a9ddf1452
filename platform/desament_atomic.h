#pragma once
// The one whole-file save of the program and of its two libraries, in plain C++ so that each links it statically:
// the bytes go to a temporary file beside the target, written unbuffered with every count checked and flushed to
// the disk, and are then renamed over it, so that a full disk, a size limit or a crash leaves the old file whole.
#include <cstddef>
#include <string>

namespace desament {

struct Resultat {
    // NoCreat: nothing could be started (the target, its folder or its links refused it); NoEscrit: the new
    // bytes did not all reach the disk. Either way the old file is as it was and no temporary file is left.
    enum Estat { Fet, NoCreat, NoEscrit } estat = Fet;
    int error = 0; // errno of the failing step
    bool fet() const { return estat == Fet; }
};

// cami: the file system's own bytes. A symbolic link is followed, link by link, and the file it names is written
// in its place (the link stays). The new file keeps the permissions of the one it replaces. Refused: an empty
// path, links that loop, a target that exists and is not a regular file (a folder, a device, a pipe), or one this
// process may not write.
Resultat desar_bytes(const std::string& cami, const char* dades, std::size_t mida);

} // namespace desament
