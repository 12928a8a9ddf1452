#pragma once
// The file references of the exercise model, named in one place: a save into another folder completes them from
// here, so that a field added to the model is named once. Texts are Windows-1252 bytes.
#include <string>
#include <vector>

struct Model;

// How a reference's text holds its file names: a list (count, 187, lines) or a single name, which are completed as
// they are, or one line of a list without its count (the instruction).
enum class FormaReferencia { llista_o_nom, linia };

struct ReferenciaFitxer {
    std::string* text;
    FormaReferencia forma;
};

// Every text of the model that names files and that its file stores: the items' three lists, the instruction,
// the background and its sound, each zone's picture and sound, the right and wrong sounds (when they are not the
// defaults, which the file leaves out), the next exercise, the pattern and the card files.
std::vector<ReferenciaFitxer> referencies_fitxers(Model& m);

// Every entry with options of those texts ("fons.bmp:P100") whose file part is a relative name of a file that
// `origen` holds gets "<origen>/" in front (completar_camins_amb_opcions): a load leaves such names relative to
// the exercise's folder, and they must keep naming the same files from any other. The other names are absolute
// already, as a load leaves them.
void completar_referencies(Model& m, const std::string& origen);
