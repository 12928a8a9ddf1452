#pragma once
// List texts: an item's stimulus and reaction lists, key lists in brace and internal notation, and the file
// references inside them. All texts are Windows-1252 bytes.
//
// A list (LlistaOrdres) is the line count, byte 187, then the lines separated by "|"; the entries of a line are
// separated by byte 187. An entry is a media file name (optionally ":" and options), an order (keyword "_"
// argument) or the series separator (byte 177 alone). In memory file names are absolute; stored files keep them
// relative to the exercise's folder, which loading makes the current folder.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char separador_element = '\xBB'; // 187 "»": count | entries; elements of an internal key list
inline constexpr char separador_text = '\xB5';    // 181 "µ": encloses a plain-text run in internal notation
inline constexpr char separador_serie = '\xB1';   // 177 "±": an entry of its own, splits a reaction into steps
inline constexpr char separador_linia = '|';

// Splits a list into its lines. Returns the count the list gives. When the count is 0 (no 187, or no number
// before it) `linies` keeps its previous contents; otherwise it becomes 0..n (index 0 unused), the lines trimmed
// of blanks except the last one the text holds, lines the text lacks left empty, lines beyond n dropped.
// A negative or out-of-range count is taken as 0.
int16_t separar_llista(std::string_view llista, std::vector<std::string>& linies);

// An item's three lists split into lines by separar_llista (index 0 unused) with the counts their texts give:
// the planning window keeps the edited item's here, and edits and stores them from here.
struct LiniesItem {
    std::vector<std::string> estimuls{1}, be{1}, mal{1};
    int16_t n_estimuls = 0, n_be = 0, n_mal = 0;

    // The three texts split; a list whose count is 0 keeps its previous lines (separar_llista).
    void separar(std::string_view text_estimuls, std::string_view text_be, std::string_view text_mal);
};

// Number of entries separated by the first character of `separador` (a blank when empty). A separator at the
// very end adds nothing; an empty entry before or between separators counts. A blank text counts 0.
int comptar_elements(std::string_view text, std::string_view separador);

// The n-th entry (from 1) with the current folder taken off its file references and a leading "Sèrie " word
// (in the user's language) skipped; empty when there is none.
std::string element_llista(std::string_view text, int n, std::string_view separador);

// A media entry's file part (mode 0) or option part (mode 1); any other mode gives "". The option colon is
// looked for from the third character on, so that a drive letter is never taken for it.
std::string part_fitxer(std::string_view entrada, int mode);

// True when every "}" closes an earlier "{" and none is left open.
bool claus_equilibrades(std::string_view text);

// Mode 0: brace notation to internal notation; mode 1: back. Other modes and an empty text: unchanged.
std::string convertir_claus(std::string_view text, int mode);

// Moves an element of an internal-notation list. The moved element is at index + desplacament and goes in front
// of the element at desti + desplacament (last when that is beyond the count, or is the element itself).
// The result is in brace notation.
std::string moure_element_llista(int desti, int index, int desplacament, int nombre, std::string_view llista);

// Mode 0: blanks to 187; 1: 187 to blanks; 2: "," to "^"; 3: "^" to ","; other modes: unchanged.
std::string substituir_separadors(std::string_view text, int mode);

// The current folder as Windows-1252 bytes, "/"-separated, without a trailing "/" (except for the root).
std::string carpeta_treball();

// Takes "<current folder>/" off the file references in the text (exact comparison, letter case included), once
// at the start of each entry's name. A current folder of "/" or one that can't be known leaves the text as it is.
std::string camins_relatius(std::string_view text);
// The same against a given folder (with or without its final "/"): the exercise writer's rule too.
std::string camins_relatius(std::string_view text, std::string_view carpeta);

// Puts "<current folder>/" in front of the file references of a list or of a single file name. Orders, entries
// with options, series separators and absolute names ("/...") are left as they are; the picture orders of the
// background and of a zone get the folder in front of their file name.
std::string completar_camins(std::string_view text);

// Puts "<carpeta>/" in front of the file names of the entries with options ("be.bmp:P030", "a.wav:T2"), which
// completar_camins leaves as they are: a relative one names a file of the folder it was read from, and must keep
// naming it from any other. Only an entry whose file part has an extension and names a file that `carpeta` holds
// (found without regard to case, "\" taken for "/") is a file reference; texts ("Molt bé. Ara: el sol"), orders,
// series separators, entries without options and absolute names ("/...", "\...", a drive form) are left as they
// are, and so is everything when `carpeta` is empty.
std::string completar_camins_amb_opcions(std::string_view text, std::string_view carpeta);

// While one lives, completar_camins takes the current folder and the order keywords from what it fetched when it
// was made, instead of fetching both for every name: an exercise load completes hundreds of names against one
// folder and one language; completar_camins_amb_opcions takes the keywords from it too, and keeps what it found of
// each file it looked for. Made after the folder is made current, and only where neither changes, nor the files
// looked for, while it lives.
struct ContextCamins;
class CaminsFixats {
public:
    CaminsFixats();
    ~CaminsFixats();
    CaminsFixats(const CaminsFixats&) = delete;
    CaminsFixats& operator=(const CaminsFixats&) = delete;

private:
    const ContextCamins* anterior_;
};
