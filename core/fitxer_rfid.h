#pragma once
// The RFID card file (.rfi): "QUIBOLET_RFID8.2", the count, then one "code=number" entry a line; and the card
// table it fills ("#" + "code=number#" per entry).
#include <string>

struct Model;
struct Serveis;

// Writes the table to the file at `cami` atomically. A table that does not hold `n_targetes` well-formed
// entries is not written (clear message; false); a failed write leaves the old file whole (message; false).
// A path ending in "RFI" (any case) clears targetes_modificades; "rfi.tmp" leaves it.
bool desar_rfid(Model& m, const Serveis& serveis, const std::string& cami);
// Replaces count and table together by the file's entries. A missing file changes nothing (false, no
// message); a wrong header, a newer version or a file shorter than its count shows message 45 or 46 and
// keeps both old values (false).
bool llegir_rfid(Model& m, const Serveis& serveis, const std::string& cami);
// The n-th entry (from 1) of the table; empty when there is none.
std::string targeta_rfid(const Model& m, int n);

// A card code that the table and the file can keep ("#", "=", quotes and line ends cannot).
bool codi_targeta_valid(const std::string& codi);
