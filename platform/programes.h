#pragma once
// Starting and closing the outside programs and documents that exercises name. A program starts from an
// argument vector, never through a shell, in a process group of its own; a document opens with the desktop's
// default opener. The handle stands for the started process: "still there" means the process is alive, and
// closing ends its process group. The program makes one where it is composed and hands it to whoever starts
// programs; tests hand in a recording one.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace programes {

using Handle = int32_t; // 0: nothing started

// Every process started is reaped as soon as it ends, whether or not anybody asks about it, and its end is
// announced by `acabat` from the event loop: no zombie is left under the program and nobody has to wait for it.
class Programes : public QObject {
    Q_OBJECT
public:
    ~Programes() override = default;
    // entorn: "NAME=value" entries for this program alone, over the environment programs get (the program's own).
    virtual Handle iniciar_programa(const QString& programa, const QStringList& arguments,
                                    const QStringList& entorn) = 0;
    virtual Handle obrir_document(const QString& document) = 0;
    virtual bool viu(Handle h) = 0;
    // How the process ended (its exit status; a signal counts as a failure), once it has ended; nullopt while it
    // runs or for a handle that stands for nothing.
    virtual std::optional<int> codi_final(Handle h) = 0;
    virtual void tancar(Handle h) = 0;
    // The process group of a started program that tancar has not closed (the number of its first process),
    // where its windows can be looked for; 0 for none.
    virtual int64_t grup(Handle h) = 0;

signals:
    // A started process ended with `codi` (as codi_final gives it). Sent once per process, from the event loop.
    void acabat(programes::Handle h, int codi);
};

// The system's own: real processes, and the desktop's opener for documents.
std::unique_ptr<Programes> programes_sistema();

// Programs made for Windows (by their extension, or by the "MZ" header of an executable): they cannot start
// here. A native program or script that merely carries such a name (its execute bit set and an ELF or "#!"
// header) is not one.
bool es_programa_windows(const QString& cami);
// A file that runs itself (execute bit set): started directly, not handed to the opener.
bool es_executable(const QString& cami);

// Whether the process's main thread is waiting for events now (blocked in select or poll, as an event loop
// waits once it has handled what came in), as the system tells it; nullopt when the system does not let this
// program look (another user's process, a system that hides it) or the process is gone.
std::optional<bool> esperant_esdeveniments(int64_t pid);

} // namespace programes
