#pragma once
// The value layout of the exercise and card files: one value a line, CR LF, texts between double quotes with
// no escaping, numbers bare with "." whatever the locale and no 0 before the point of a fraction (".5").
// Reading splits on line ends and on commas outside quotes, skips leading blanks, and ends a quoted value at
// the next double quote. Bytes are Windows-1252 throughout.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class EscriptorValors {
public:
    void text(std::string_view t);
    void enter(int64_t v);
    void senzill(float v); // a Single
    const std::string& dades() const { return dades_; }

private:
    std::string dades_;
};

// Numbers as the file writer prints them: "0", "5", "-3", ".5", "-.25", "1.5E+20"; the shortest text that
// reads back as the same Single.
std::string format_senzill(float v);

// The decimal form of the number a text holds, as the exercise reader keeps it ("01" -> "1", "" -> "0").
std::string forma_decimal(std::string_view text);

class LectorValors {
public:
    explicit LectorValors(std::string dades) : dades_(std::move(dades)) {}

    struct Valor {
        std::string text;
        bool entre_cometes = false;
    };
    // A value as it stands in the reader's bytes: valid while the reader lives.
    struct Vista {
        std::string_view text;
        bool entre_cometes = false;
    };
    // The next value; nullopt past the end.
    std::optional<Vista> seguent_vista();
    std::optional<Valor> seguent()
    {
        const auto v = seguent_vista();
        return v ? std::optional<Valor>(Valor{std::string(v->text), v->entre_cometes}) : std::nullopt;
    }
    // The next value when it is a bare whole number of up to nine digits, as nearly every number of a file is:
    // read in one pass, its delimiter taken. Anything else (a text, a fraction, "-0", a longer number) is left
    // where it is, and nullopt.
    std::optional<int32_t> seguent_enter_curt();
    bool al_final() const { return pos_ >= dades_.size(); }
    // Set by llegir_compte when a count cannot be read: what follows it cannot be read either.
    bool malmes() const { return malmes_; }
    void marcar_malmes() { malmes_ = true; }

private:
    std::string dades_;
    std::size_t pos_ = 0;
    bool malmes_ = false;
};

// Number parsing by the file's own rules (sign, digits, one ".", exponent); nullopt when the text is no number.
// An empty text is 0.
std::optional<double> valor_numeric(std::string_view t);

// The exercise file's value reader: the next value that is not a comment (a quoted text beginning with "#"),
// converted to the target's type. Past the end the target becomes 0 or empty; a value that does not convert
// leaves it as it was. Without comments: the card file's reader.
void llegir_valor(LectorValors& f, std::string& desti, bool comentaris = true);
void llegir_valor(LectorValors& f, int16_t& desti, bool comentaris = true);
void llegir_valor(LectorValors& f, int32_t& desti, bool comentaris = true);
void llegir_valor(LectorValors& f, float& desti, bool comentaris = true);
// A count (of items, of zones): past the end 0; a value that is no 16-bit number or is negative marks the
// reader as damaged (f.malmes()) and leaves desti at 0.
void llegir_compte(LectorValors& f, int16_t& desti, bool comentaris = true);

// A whole file's bytes; nullopt when it cannot be opened. The name is resolved as the program resolves media
// names ("\" separators, letter case).
std::optional<std::string> llegir_bytes(const std::string& cami);
// Writes through a temporary file and a rename: on failure the old file is left whole.
bool desar_bytes(const std::string& cami, const std::string& dades);
