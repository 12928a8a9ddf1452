#pragma once
// Starting and closing the outside programs and documents that exercises name. A program starts from an
// argument vector, never through a shell, in a process group of its own; a document opens with the desktop's
// default opener. The handle stands for the started process: "still there" means the process is alive, and
// closing ends its process group. The program makes one where it is composed and hands it to whoever starts
// programs; tests hand in a recording one.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace programes {

using Handle = int32_t; // 0: nothing started

class Programes {
public:
    virtual ~Programes() = default;
    virtual Handle iniciar_programa(const QString& programa, const QStringList& arguments) = 0;
    virtual Handle obrir_document(const QString& document) = 0;
    virtual bool viu(Handle h) = 0;
    // How the process ended (its exit status; a signal counts as a failure), once it has ended; nullopt while it
    // runs or for a handle that stands for nothing.
    virtual std::optional<int> codi_final(Handle h) = 0;
    virtual void tancar(Handle h) = 0;
};

// Opens a document with the desktop's opener and gives the opener up to `espera_ms` (windows and timers kept
// alive meanwhile) to give up: false when no opener started, or when it ended with an error (nothing on this
// system shows that kind of document). An opener still busy at the end, or one that ended well, is taken to show it.
bool obrir_document_comprovat(Programes& p, const QString& document, int espera_ms = 3000);

// The system's own: real processes, and the desktop's opener for documents.
std::unique_ptr<Programes> programes_sistema();

// Programs made for Windows (by their extension, or by the "MZ" header of an executable): they cannot start
// here. A native program or script that merely carries such a name (its execute bit set and an ELF or "#!"
// header) is not one.
bool es_programa_windows(const QString& cami);
// A file that runs itself (execute bit set): started directly, not handed to the opener.
bool es_executable(const QString& cami);

} // namespace programes
