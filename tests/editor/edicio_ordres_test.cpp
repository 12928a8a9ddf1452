// The order lists as the planning window edits them: insert, delete, line removal, paging, refill, time
// correction and info labels, on the real model.
#include "core/model.h"
#include "core/textos/textos.h"
#include "editor/edicio_ordres.h"
#include "support/mci_gravador.h"
#include "support/textos_llista.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises EdicioOrdres without a window: each test builds an Editor from plain lines of orders,
// edits them by row, cell or entry number and list keyword, and reads the result in two places.
// The stored lines and their counts come from linies_item, or from the model for the instruction.
// The grid holds what the rows show: entry counts, the first entry of a row's window, the line
// count and seven cells. An edit has to keep both in step, which is why the table tests compare
// both.
const std::string S = "\xBB";

// The model as an item load leaves it: the three lists split, N = stored count, L = 1, every list refilled.
struct Editor {
    Model m;
    ItemExercici editat;
    mci::MciGravador gravador_mci;
    // Declared last because members are built in declaration order and this one takes the three
    // above. Time corrections land in editat, where the time test reads them.
    EdicioOrdres e{m, gravador_mci, editat};

    explicit Editor(const std::vector<std::string>& estimuls = {}, const std::vector<std::string>& be = {},
                    const std::vector<std::string>& mal = {}, const std::string& consigna = {})
    {
        ItemExercici& it = m.items[1];
        it.estimuls = estimuls.empty() ? "" : llista(estimuls);
        it.reaccions_be = be.empty() ? "" : llista(be);
        it.reaccions_mal = mal.empty() ? "" : llista(mal);
        it.temps_be = 4;
        it.temps_mal = 4;
        it.durada_estimul = 4;
        // Copied only once the lists and times are set, so the edited item starts equal to the
        // stored one.
        editat = it;
        m.consigna = consigna;
        LiniesItem& l = e.linies_item();
        l.separar(it.estimuls, it.reaccions_be, it.reaccions_mal);
        auto& g = e.graella();
        g.netejar();
        g.nombre_linies(1) = l.n_estimuls;
        g.nombre_linies(2) = l.n_be;
        g.nombre_linies(3) = l.n_mal;
        g.nombre_linies(5) = 1;
        // List 4, the actions, has no rows to fill. The first line is set before the refill, which
        // starts reading the list from it.
        for (int l : {1, 2, 3, 5}) {
            g.primera_linia(l) = 1;
            e.ordres_OMPLIR(paraula_llista(l));
        }
    }
    GraellaOrdres& g() { return e.graella(); }
    LiniesItem& l() { return e.linies_item(); }
    // The seven cells of a row as shown: six entries at most, with the paging marks taking cell 1
    // or cell 7 when entries lie outside the window.
    std::vector<std::string> fila(int l, int r)
    {
        std::vector<std::string> v;
        for (int c = 1; c <= 7; ++c)
            v.push_back(g().cel_la(l, r, c));
        return v;
    }
};

// C, F and N are the grid's entry count, first entry and line count after the insert; desades is
// the stored line count. consumit tells whether ord_afagir empties the text it was given.
struct CasInsercio {
    const char* nom;
    std::vector<std::string> linies; // stimulus lines before
    int pagines;                     // "next" steps on the row first
    int fila, columna;
    std::string contingut;
    std::vector<std::string> esperades; // stimulus lines after (1..)
    int C, F, N, desades;
    bool consumit;
};

} // namespace

TEST(EdicioOrdres, InsertsByTable)
{
    const std::string nou = "nou.wav";
    // The new entry's place in its line is first entry + cell - 1: cell 5 of a row from entry 2
    // gives 2 + 5 - 1 = 6, after e5. A cell past the end appends instead. A row beyond the last
    // stored line adds the missing lines and a spare row, so row 3 of an empty list gives 3 stored
    // lines and N = 4. Empty text still counts as an entry and leaves its separator.
    const CasInsercio casos[] = {
        {"row 3 of an empty list", {}, 0, 3, 1, nou, {"", "", nou}, 1, 1, 4, 3, false},
        {"into the middle", {entrades(3)}, 0, 1, 2, nou, {linia({"e1.bmp", nou, "e2.bmp", "e3.bmp"})}, 4, 1, 1, 1, true},
        {"past the end appends", {entrades(2)}, 0, 1, 6, nou, {linia({"e1.bmp", "e2.bmp", nou})}, 3, 1, 1, 1, true},
        {"empty text inside", {entrades(2)}, 0, 1, 2, "", {linia({"e1.bmp", "", "e2.bmp"})}, 3, 1, 1, 1, true},
        {"empty text past the end adds nothing", {entrades(2)}, 0, 1, 5, "", {entrades(2) + S}, 3, 1, 1, 1, true},
        {"seventh entry at cell 5 moves the window on", {entrades(6)}, 0, 1, 5, nou,
         {linia({"e1.bmp", "e2.bmp", "e3.bmp", "e4.bmp", nou, "e5.bmp", "e6.bmp"})}, 7, 2, 1, 1, true},
        {"seventh entry at cell 3 keeps it", {entrades(6)}, 0, 1, 3, nou,
         {linia({"e1.bmp", "e2.bmp", nou, "e3.bmp", "e4.bmp", "e5.bmp", "e6.bmp"})}, 7, 1, 1, 1, true},
        {"cell 5 of a row from entry 2 keeps it", {entrades(7)}, 1, 1, 5, nou,
         {linia({"e1.bmp", "e2.bmp", "e3.bmp", "e4.bmp", "e5.bmp", nou, "e6.bmp", "e7.bmp"})}, 8, 2, 1, 1, true},
        {"cell 3 of a row from entry 3 moves it back", {entrades(9)}, 2, 1, 3, nou,
         {linia({"e1.bmp", "e2.bmp", "e3.bmp", "e4.bmp", nou, "e5.bmp", "e6.bmp", "e7.bmp", "e8.bmp", "e9.bmp"})}, 10, 2,
         1, 1, true},
        {"an empty middle line keeps the lines below", {"a.bmp", "", "c.bmp"}, 0, 2, 1, nou, {"a.bmp", nou, "c.bmp"}, 1, 1,
         3, 3, false},
        {"the row after the last line", {"a.bmp"}, 0, 2, 4, nou, {"a.bmp", nou}, 1, 1, 3, 2, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        Editor ed(c.linies);
        for (int i = 0; i < c.pagines; ++i)
            ed.e.ord_seguent(c.fila, "ESTIMULS");
        std::string contingut = c.contingut;
        ed.e.ord_afagir(c.fila, c.columna, "ESTIMULS", contingut);
        // Lines are stored from index 1, hence the extra element. The assertion ends the test
        // before the loop could index past the end.
        ASSERT_GE(ed.l().estimuls.size(), c.esperades.size() + 1);
        for (size_t i = 0; i < c.esperades.size(); ++i)
            EXPECT_EQ(ed.l().estimuls[i + 1], c.esperades[i]) << "line " << i + 1;
        EXPECT_EQ(ed.g().nombre_entrades(1, c.fila), c.C);
        EXPECT_EQ(ed.g().primera_entrada(1, c.fila), c.F);
        EXPECT_EQ(ed.g().nombre_linies(1), c.N);
        EXPECT_EQ(ed.l().n_estimuls, c.desades);
        // The text is emptied when it joins a line that has entries and kept when it fills an
        // empty one. Text that was empty from the start is empty either way.
        EXPECT_EQ(contingut.empty(), c.consumit || c.contingut.empty());
    }
}

TEST(EdicioOrdres, InsertIntoACountedEmptyLineReplacesIt)
{
    Editor ed({"a.bmp"});
    ed.l().estimuls[1].clear();
    ed.g().nombre_entrades(1, 1) = 1; // counted, but its text is empty
    std::string t = "x.bmp";
    // The cell asked for is ignored here: the text becomes the whole line and the count stays 1,
    // with no separator left in front of it.
    ed.e.ord_afagir(1, 3, "ESTIMULS", t);
    EXPECT_EQ(ed.l().estimuls[1], "x.bmp");
    EXPECT_EQ(ed.g().nombre_entrades(1, 1), 1);
    EXPECT_EQ(ed.g().primera_entrada(1, 1), 1);
}

TEST(EdicioOrdres, InstructionAndUnknownKeyword)
{
    Editor ed({}, {}, {}, "");
    std::string t = "a.bmp";
    ed.e.ord_afagir(1, 1, "CONSIGNA", t);
    t = "b.wav";
    // Inserting at cell 1 puts the new entry ahead of the old one. The text is assigned again
    // before this call because ord_afagir takes it by reference and may empty it.
    ed.e.ord_afagir(1, 1, "CONSIGNA", t);
    EXPECT_EQ(ed.m.consigna, linia({"b.wav", "a.bmp"}));
    // An unknown keyword changes nothing and writes nothing.
    const Model abans = ed.m;
    // The split lines live in the editor and not in the Model, so the copy of the model does not
    // cover them.
    const std::vector<std::string> estimuls_abans = ed.l().estimuls;
    t = "c.bmp";
    ed.e.ord_afagir(1, 1, "ALTRA", t);
    EXPECT_EQ(ed.l().estimuls, estimuls_abans);
    EXPECT_EQ(ed.m.consigna, abans.consigna);
    EXPECT_EQ(t, "c.bmp");
    // The action list is never written past its end.
    ed.e.ord_afagir(1, 1, "ACCIO", t);
    // The one element is the unused index 0, so no action line exists.
    EXPECT_EQ(ed.e.linies(llista_accio)->size(), 1u);
}

// n is the entry's number in the whole line, not a cell of the window. In the first case the row
// has been paged to start at 2, and n = 2 still removes e2, though cell 2 shows e3.
struct CasEsborrat {
    const char* nom;
    const char* tipus;
    std::vector<std::string> linies;
    int pagines, fila, n;
    std::vector<std::string> esperades;
    int C, F, N, desades;
};

TEST(EdicioOrdres, DeletesByTable)
{
    // The window moves only as far as needed: with 8 entries left the last window starts at 8 - 5
    // = 3, and with 6 left everything fits from 1. Deleting a line's only entry removes the line,
    // and the ones below move up into its row, so row 2 of a, b, c then shows c with a count of 1.
    const CasEsborrat casos[] = {
        {"down to six entries shows from 1", "ESTIMULS", {entrades(7)}, 1, 1, 2, {linia({"e1.bmp", "e3.bmp", "e4.bmp", "e5.bmp", "e6.bmp", "e7.bmp"})}, 6, 1, 1, 1},
        {"near the end of nine shows from 3", "ESTIMULS", {entrades(9)}, 0, 1, 8,
         {linia({"e1.bmp", "e2.bmp", "e3.bmp", "e4.bmp", "e5.bmp", "e6.bmp", "e7.bmp", "e9.bmp"})}, 8, 3, 1, 1},
        {"early in nine keeps the window", "ESTIMULS", {entrades(9)}, 0, 1, 1, {entrades(8, 2)}, 8, 1, 1, 1},
        {"only entry of a stimulus line", "ESTIMULS", {"a.bmp", "b.bmp", "c.bmp"}, 0, 2, 1, {"a.bmp", "c.bmp"}, 1, 1, 2, 2},
        {"only entry of a good line", "SI_BE", {"a.bmp", "b.bmp"}, 0, 1, 1, {"b.bmp"}, 1, 1, 1, 1},
        {"only entry of the last bad line", "SI_MAL", {"a.bmp", "b.bmp"}, 0, 2, 1, {"a.bmp"}, 0, 1, 1, 1},
        {"only bad line", "SI_MAL", {"a.bmp"}, 0, 1, 1, {}, 0, 1, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        const int l = tipus_llista(c.tipus);
        Editor ed(l == 1 ? c.linies : std::vector<std::string>{}, l == 2 ? c.linies : std::vector<std::string>{},
                  l == 3 ? c.linies : std::vector<std::string>{});
        // With this set a delete corrects no times, so only lines and grid are under test here.
        ed.e.tots_temps = true;
        for (int i = 0; i < c.pagines; ++i)
            ed.e.ord_seguent(c.fila, c.tipus);
        ed.e.ord_esborrar(c.fila, c.n, c.tipus);
        const auto& v = *ed.e.linies(l);
        const int16_t desades = *ed.e.n_desades(l);
        EXPECT_EQ(desades, c.desades);
        ASSERT_GE(v.size(), static_cast<size_t>(desades) + 1);
        // Only the counted lines are compared, since the vector may be longer than the count.
        std::vector<std::string> obtingudes(v.begin() + 1, v.begin() + 1 + desades);
        EXPECT_EQ(obtingudes, c.esperades);
        EXPECT_EQ(ed.g().nombre_entrades(l, c.fila), c.C);
        EXPECT_EQ(ed.g().primera_entrada(l, c.fila), c.F);
        EXPECT_EQ(ed.g().nombre_linies(l), c.N);
    }
}

TEST(EdicioOrdres, AppendThenDeleteLeavesNoCountedEmptyLine)
{
    for (const char* tipus : {"ESTIMULS", "SI_BE", "SI_MAL"}) {
        SCOPED_TRACE(tipus);
        Editor ed;
        const int l = tipus_llista(tipus);
        std::string t = "a.bmp";
        ed.e.ord_afagir(1, 1, tipus, t);
        EXPECT_EQ(*ed.e.n_desades(l), 1);
        EXPECT_EQ(ed.g().nombre_linies(l), 2); // the spare row to add to
        ed.e.ord_esborrar(1, 1, tipus);
        EXPECT_EQ(*ed.e.n_desades(l), 0);
        // The spare row made by the insert remains. A list loaded with one line has no spare row,
        // so the same delete there brings the line count to 0.
        EXPECT_EQ(ed.g().nombre_linies(l), 1);
        EXPECT_EQ(ed.g().nombre_entrades(l, 1), 0);
    }
}

TEST(EdicioOrdres, DeletingTheInstructionsOnlyEntryEmptiesIt)
{
    Editor ed({}, {}, {}, "a.bmp");
    ed.e.ord_esborrar(1, 1, "CONSIGNA");
    EXPECT_EQ(ed.m.consigna, "");
    // Seven blank cells: neither the old entry nor a paging mark is left behind.
    EXPECT_EQ(ed.fila(5, 1), std::vector<std::string>(7));
}

TEST(EdicioOrdres, PagesOneEntryAtATime)
{
    const std::string ant = marca_anterior(), seg = marca_seguent();
    {
        Editor ed({entrades(6)});
        EXPECT_EQ(ed.fila(1, 1), (std::vector<std::string>{"e1.bmp", "e2.bmp", "e3.bmp", "e4.bmp", "e5.bmp", "e6.bmp", ""}));
        ed.e.ord_seguent(1, "ESTIMULS");
        EXPECT_EQ(ed.g().primera_entrada(1, 1), 1);
    }
    {
        Editor ed({entrades(7)});
        EXPECT_EQ(ed.fila(1, 1), (std::vector<std::string>{"e1.bmp", "e2.bmp", "e3.bmp", "e4.bmp", "e5.bmp", "e6.bmp", seg}));
        ed.e.ord_seguent(1, "ESTIMULS");
        // One step moves the first entry from 1 to 2, but the mark covers cell 1 and hides e2, so
        // the first entry seen is e3. The last one now fits, and cell 7 is blank.
        EXPECT_EQ(ed.fila(1, 1), (std::vector<std::string>{ant, "e3.bmp", "e4.bmp", "e5.bmp", "e6.bmp", "e7.bmp", ""}));
        ed.e.ord_anterior(1, "ESTIMULS");
        ed.e.ord_anterior(1, "ESTIMULS"); // never before the first entry
        EXPECT_EQ(ed.g().primera_entrada(1, 1), 1);
        EXPECT_EQ(ed.fila(1, 1)[0], "e1.bmp");
    }
    {
        Editor ed({entrades(9)});
        ed.e.ord_seguent(1, "ESTIMULS");
        ed.e.ord_seguent(1, "ESTIMULS");
        // The window starts at 3: cell 1 is covered, cells 2 to 6 show entries 4 to 8, and e9
        // remains for the next mark.
        EXPECT_EQ(ed.fila(1, 1), (std::vector<std::string>{ant, "e4.bmp", "e5.bmp", "e6.bmp", "e7.bmp", "e8.bmp", seg}));
    }
}

TEST(EdicioOrdres, RefillFollowsTheScrollBarAndShowsRelativeNames)
{
    QTemporaryDir carpeta;
    const QString abans = QDir::currentPath();
    // Names are shown relative to the current folder, so it has to be changed before the Editor's
    // constructor fills the cells.
    ASSERT_TRUE(QDir::setCurrent(carpeta.path()));
    const std::string cami = carpeta.path().toStdString() + "/dins.bmp";
    Editor ed({"l1.bmp", "l2.bmp", cami, "l4.bmp", "l5.bmp", "l6.bmp"});
    // The cells are already filled, so going back does not alter them, and the process does not
    // stay in a folder about to be deleted.
    QDir::setCurrent(abans);
    EXPECT_EQ(ed.g().cel_la(1, 3, 1), "dins.bmp");
    ed.g().primera_linia(1) = 3;
    ed.g().primera_entrada(1, 2) = 4; // refilling starts every row's window again
    ed.e.ordres_OMPLIR("ESTIMULS");
    EXPECT_EQ(ed.g().cel_la(1, 2, 1), "l4.bmp");
    EXPECT_EQ(ed.g().cel_la(1, 4, 1), "l6.bmp");
    EXPECT_EQ(ed.g().primera_entrada(1, 2), 1);
    ed.g().primera_linia(1) = 5;
    ed.e.ordres_OMPLIR("ESTIMULS");
    EXPECT_EQ(ed.g().cel_la(1, 3, 1), "");
    EXPECT_EQ(ed.g().nombre_entrades(1, 3), 0);
}

TEST(EdicioOrdres, TheClipboardIsNoGridCell)
{
    Editor ed({"a.bmp"});
    // Set outside the grid, this text has to outlive both the clearing and the refill.
    ed.e.porta_retalls = "a.bmp";
    ed.g().netejar();
    ed.e.ordres_OMPLIR("ESTIMULS");
    EXPECT_EQ(ed.e.porta_retalls, "a.bmp");
}

namespace {
// A wait order, in tenths of a second: espera(20) lasts 2 seconds.
std::string espera(int decimes) { return missatge(65) + "_" + std::to_string(decimes); }

struct CasTemps {
    const char* nom;
    const char* tipus;
    std::vector<std::string> linies; // the list's lines; row 1 shows line 1
    int n;                           // entry of line 1 deleted
    float inicial;                   // the list's time before (temps_consigna for the instruction)
    float esperat;
    // The number ord_esborrar returns: 5 for stimuli, 4 for good, 7 for bad. It is returned even
    // if the correction leaves the time as it was, as when another line is longer. It is -1 when
    // no correction is made, and for the instruction even when its time changes.
    int caixa;
    bool tots_temps;
};
} // namespace

TEST(EdicioOrdres, TimesFollowTheLongestLine)
{
    // A sound whose length cannot be found. One such line stops the correction for the whole list,
    // even when the deleted entry itself can be measured.
    const std::string ja_no_hi_es = "/no/hi/es.wav:T---";
    // A time drops by as much as the list's longest line does; it is not set to the new length. In
    // the bad case the longest falls from 3 + 2 = 5 seconds to 2, so 6 becomes 6 - 3 = 3. With a
    // single 4-second wait deleted, 4 - 4 = 0 is raised to 1. The instruction loses the 3 seconds
    // of its deleted wait, 10 to 7, but a time of 4 is left alone.
    const CasTemps casos[] = {
        {"good: longest shortened under another line", "SI_BE", {linia({espera(20), espera(20)}), espera(30)}, 1, 4, 3, 4, false},
        {"good: another line is longer", "SI_BE", {linia({espera(20), espera(20)}), espera(50)}, 1, 4, 4, 4, false},
        {"good: never below 1", "SI_BE", {linia({espera(40), "a.bmp"})}, 1, 4, 1, 4, false},
        {"bad", "SI_MAL", {linia({espera(30), espera(20)}), espera(10)}, 1, 6, 3, 7, false},
        {"stimulus", "ESTIMULS", {linia({espera(30), espera(20)})}, 1, 5, 2, 5, false},
        {"stimulus time 0 stays", "ESTIMULS", {linia({espera(30), espera(20)})}, 1, 0, 0, -1, false},
        {"ticked box corrects nothing", "SI_BE", {linia({espera(40), "a.bmp"})}, 1, 4, 4, -1, true},
        {"unmeasurable line corrects nothing", "SI_BE", {linia({espera(40), "a.bmp"}), ja_no_hi_es}, 1, 4, 4, -1, false},
        {"instruction at its default", "CONSIGNA", {linia({espera(30), "a.bmp"})}, 1, 4, 4, -1, false},
        {"instruction", "CONSIGNA", {linia({espera(30), "a.bmp"})}, 1, 10, 7, -1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        const int l = tipus_llista(c.tipus);
        Editor ed(l == 1 ? c.linies : std::vector<std::string>{}, l == 2 ? c.linies : std::vector<std::string>{},
                  l == 3 ? c.linies : std::vector<std::string>{}, l == 5 ? c.linies[0] : std::string{});
        ed.e.tots_temps = c.tots_temps;
        ItemExercici& it = ed.editat;
        // For the instruction this pointer falls through to temps_mal and is not used: that time
        // is a whole number kept in the model.
        float* temps = l == 1 ? &it.durada_estimul : l == 2 ? &it.temps_be : &it.temps_mal;
        if (l == 5)
            ed.m.temps_consigna = static_cast<int16_t>(c.inicial);
        else
            *temps = c.inicial;
        EXPECT_EQ(ed.e.ord_esborrar(1, c.n, c.tipus), c.caixa);
        EXPECT_EQ(l == 5 ? ed.m.temps_consigna : *temps, c.esperat);
    }
}

TEST(EdicioOrdres, InfoLabels)
{
    // The label turns to x when the list's line or the order passed in has two characters or more;
    // a single character still counts as nothing.
    struct Cas {
        std::vector<std::string> linies;
        const char* ordre;
        const char* esperat;
    } casos[] = {
        {{}, "", "?"},
        {{"a"}, "", "?"},
        {{"ab"}, "", "x"},
        {{}, "ab", "x"},
    };
    for (const auto& c : casos) {
        Editor ed({}, c.linies);
        ed.e.f_et_inf("SI_BE", c.ordre);
        // Label numbers differ from list numbers: the good reactions are list 2 but label 3. The
        // stimulus label must stay untouched.
        EXPECT_EQ(ed.e.et_inf(3), c.esperat);
        EXPECT_EQ(ed.e.et_inf(1), "?");
    }
    Editor ed;
    ed.e.f_et_inf("CONSIGNA", "abc");
    ed.e.f_et_inf("ACCIO", "abc");
    // Neither the instruction nor the actions mark label 2, even with an order long enough to mark
    // another list's label.
    EXPECT_EQ(ed.e.et_inf(2), "?");
}
