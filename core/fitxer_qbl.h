#pragma once
// The exercise file (.qbl), version 8.2 written, 8 to 8.2 read here, older versions handed to their own
// reader; and the editor's undo copy (qbl.tmp, with rfi.tmp for its cards) in the program folder.
#include <string>

struct Model;
class LectorValors;
class DispositiusExercici;
class FinestraExercici;
struct Serveis;

// Writes the model as version 8.2 (and its card file when needed), atomically. False, with a message shown,
// when the exercise or its card file was not written; a failed exercise write leaves the old file whole and
// the current-file state as it was. `origen` is the folder the model's relative names are names of (the one a
// load made current); saved into another folder, they are completed with it first (completar_referencies).
// References are stored relative to the folder of the file being written (the undo copy: relative to `origen`),
// whether either path goes through a link or not.
bool desar_qbl(Model& m, FinestraExercici& finestra, const Serveis& serveis, const std::string& cami,
               const std::string& origen);

// The reader of versions 1 to 7.2, continuing after the header.
class LectorQblAntic {
public:
    virtual ~LectorQblAntic() = default;
    virtual void llegir(Model& m, const FinestraExercici& finestra, DispositiusExercici& dispositius,
                        LectorValors& f, const std::string& capcalera) const = 0;
};

// Fills the model from the file (callers reset it with nou_exercici first, except the undo). True when the
// file carried an exercise of a known version. Never throws. dispositius: where the exercise's sound patterns
// open and a network server tells its stations of the load. Older versions go to `antic`; without it, to the
// program's own readers.
bool llegir_qbl(Model& m, FinestraExercici& finestra, DispositiusExercici& dispositius, const Serveis& serveis,
                const std::string& cami);
bool llegir_qbl(Model& m, FinestraExercici& finestra, DispositiusExercici& dispositius, const Serveis& serveis,
                const std::string& cami, const LectorQblAntic& antic);

// The undo copy and its card file.
std::string copia_desfer();
std::string targetes_desfer();
