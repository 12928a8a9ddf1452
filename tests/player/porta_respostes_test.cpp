// Whether what the pupil did answers now: shut out while a reaction plays, and afterwards when the window system
// stamped it before the answers opened again; Esc and Shift+Esc kept for the opening.
#include "player/porta_respostes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>

// GoogleTest finds this overload through the argument's own namespace, so it stands outside the
// anonymous one; a failed comparison then shows the enumerator's name.
void PrintTo(Arribada a, std::ostream* os)
{
    // There is no default: a value that matches no case falls out of the switch and is printed as
    // its number.
    switch (a) {
    case Arribada::resposta: *os << "resposta"; return;
    case Arribada::esc: *os << "esc"; return;
    case Arribada::sortida: *os << "sortida"; return;
    }
    *os << "Arribada(" << static_cast<int>(a) << ")";
}

void PrintTo(Tracte t, std::ostream* os)
{
    switch (t) {
    case Tracte::ara: *os << "ara"; return;
    case Tracte::descartada: *os << "descartada"; return;
    case Tracte::en_obrir: *os << "en_obrir"; return;
    }
    *os << "Tracte(" << static_cast<int>(t) << ")";
}

namespace {

TEST(PortaRespostes, QuanUnaArribadaRespon)
{
    // Empty on purpose: an arrival that carries no time stamp.
    const std::optional<uint32_t> cap;
    // Open since 5000, and only a later stamp counts as an answer: 4999 and 5000 are dropped, 5001
    // is taken.
    const PortaRespostes oberta{false, 5000, Arribada::resposta};
    // While the gate is shut the kind of arrival decides, not its stamp: an answer is dropped with
    // 4990 or with none, and both Esc kinds wait for the opening.
    const PortaRespostes tancada{true, 5000, Arribada::resposta};
    const PortaRespostes sense_x{false, std::nullopt, Arribada::resposta};
    // The clock wraps: opened 10 ms after it did, a press 10 ms before it came before.
    const PortaRespostes tombada{false, 10u, Arribada::resposta};
    const struct {
        const char* cas;
        PortaRespostes porta;
        Arribada arribada;
        // The stamps are unsigned and wrap, so a plain comparison would fail: 0xFFFFFFF6 is
        // greater than 10, yet lies 20 ms before it, while 20 lies 10 ms after it.
        std::optional<uint32_t> hora;
        Tracte tracte;
    } casos[] = {
        {"a second press during the reaction", tancada, Arribada::resposta, 4990, Tracte::descartada},
        {"an answer with no stamp during the reaction (a card, a sound)", tancada, Arribada::resposta, cap,
         Tracte::descartada},
        {"Esc during the reaction", tancada, Arribada::esc, 4990, Tracte::en_obrir},
        {"Shift+Esc during the reaction", tancada, Arribada::sortida, cap, Tracte::en_obrir},
        {"pressed during the reaction, handled once the next item shows", oberta, Arribada::resposta, 4999,
         Tracte::descartada},
        {"stamped as the answers opened (the server's clock had not moved since)", oberta, Arribada::resposta, 5000,
         Tracte::descartada},
        {"pressed on the item shown", oberta, Arribada::resposta, 5001, Tracte::ara},
        {"no stamp, handled once the item shows", oberta, Arribada::resposta, cap, Tracte::ara},
        {"Esc pressed during the reaction, handled once the item shows", oberta, Arribada::esc, 4999, Tracte::ara},
        {"Shift+Esc pressed during the reaction, handled once the item shows", oberta, Arribada::sortida, 4999,
         Tracte::ara},
        {"no window system's time to compare with", sense_x, Arribada::resposta, 4999, Tracte::ara},
        {"pressed before the clock wrapped, the answers opened after", tombada, Arribada::resposta, 0xFFFFFFF6u,
         Tracte::descartada},
        {"pressed after the clock wrapped", tombada, Arribada::resposta, 20, Tracte::ara},
    };
    // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
    for (const auto& c : casos)
        EXPECT_EQ(tractar_arribada(c.porta, c.arribada, c.hora), c.tracte) << c.cas;
}

// Admitting keeps what the opening is to carry out: Shift+Esc (the program's end) outweighs Esc, whatever the order.
TEST(PortaRespostes, EscISortidaGuardadesPerQuanSObri)
{
    const struct {
        const char* cas;
        Arribada primera, segona;
        // Arribada::resposta doubles as "nothing kept", which is why the row with two answers ends
        // with it.
        Arribada pendent;
    } casos[] = {
        {"an answer", Arribada::resposta, Arribada::resposta, Arribada::resposta},
        {"Esc, then an answer", Arribada::esc, Arribada::resposta, Arribada::esc},
        {"Esc twice", Arribada::esc, Arribada::esc, Arribada::esc},
        {"Esc, then Shift+Esc", Arribada::esc, Arribada::sortida, Arribada::sortida},
        {"Shift+Esc, then Esc", Arribada::sortida, Arribada::esc, Arribada::sortida},
    };
    for (const auto& c : casos) {
        // A new gate for each row, shut and with nothing kept, so that no row inherits what an
        // earlier one left pending.
        PortaRespostes p{true, std::nullopt, Arribada::resposta};
        EXPECT_FALSE(admetre(p, c.primera, 1)) << c.cas;
        EXPECT_FALSE(admetre(p, c.segona, 2)) << c.cas;
        EXPECT_EQ(p.pendent, c.pendent) << c.cas;
        // The test opens the gate by hand. The opening time is 3, so the answer stamped 4 is later
        // and gets in; a stamp of 3 would still be dropped.
        p.tancada = false;
        p.oberta_x = 3;
        EXPECT_TRUE(admetre(p, Arribada::resposta, 4)) << c.cas;
        EXPECT_EQ(p.pendent, c.pendent) << c.cas << ": kept until the opening carries it out";
    }
}

} // namespace
