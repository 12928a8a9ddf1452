#include "dialogs/accions_teclat.h"

#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "dialogs/accions_decisions.h"
#include "platform/encabir_textos.h"
#include "platform/formularis.h"
#include "platform/teclat.h"
#include "text/cp1252.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

using namespace accions_comu;

namespace {

// The key buttons: caption, token, translated.
struct BotoTecla {
    const char* caption;
    const char* token;
    bool traduit;
};
constexpr BotoTecla botons_tecla[37] = {
    {"F12", "{F12}", false},         {"Ins", "{INS}", false},         {"Inici", "{INICI}", true},
    {"Re.Pg", "{Re.Pg}", false},     {"F2", "{F2}", false},           {"Supr", "{Supr}", false},
    {"Fi", "{Fi}", true},            {"Av.Pg", "{Av.Pg}", false},     {"F3", "{F3}", false},
    {"Tab", "{Tab}", false},         {"Retr", "{Retrocedir}", true},  {"ALT", "{ALT}", false},
    {"F4", "{F4}", false},           {"Bloq. Mayús", "{Bloq.May}", false}, {"Bloq. Núm", "{Bloq.Num}", false},
    {"Bloc. Despl", "{Bloq.Desp}", false}, {"F5", "{F5}", false},     {"←", "{Cur.Esque}", true},
    {"↑", "{Cur.Amunt}", true},      {"→", "{Cur.Dreta}", true},      {"Control", "{CTRL}", false},
    {"Pausa", "{Pausa}", false},     {"↓", "{Cur.Avall}", true},      {"↵", "{ENTER}", false},
    {"F6", "{F6}", false},           {"⇧", "{SHIFT}", false},         {"F11", "{F11}", false},
    {"F10", "{F10}", false},         {"F9", "{F9}", false},           {"F8", "{F8}", false},
    {"F1", "{F1}", false},           {"F7", "{F7}", false},           {"AltGr", "{AltGr}", false},
    {"Win. Esqu", "{Win Esqu}", true}, {"Win. Dret", "{Win Dreta}", true}, {"Win. Menú", "{Win Menú}", false},
    {"ESPAI", "{ESPAI}", true},
};

// The special keys that are flags, in the order tests take them: Catalan token and flag.
struct TeclaEspecial {
    const char* token;
    int flag;
};
constexpr TeclaEspecial tecles_especials[] = {{"{Cur.Amunt}", 6}, {"{Cur.Avall}", 7}, {"{Cur.Dreta}", 8},
                                              {"{Cur.Esque}", 9}, {"{ENTER}", 1},     {"{ESPAI}", 2}};

// The token of a special key in the current language ("{ENTER}" is the same in all).
std::string token_especial(const TeclaEspecial& t)
{
    const std::string catala(t.token);
    return catala == "{ENTER}" ? catala : traduir(catala);
}

// The flag of a special-key token, or -1.
int flag_especial(const std::string& token)
{
    for (const auto& t : tecles_especials)
        if (token == token_especial(t))
            return t.flag;
    return -1;
}

} // namespace

PaginaTeclat::PaginaTeclat(ItemExercici& item, formularis::RegistreFormulari& registre, Twips twips, QGroupBox* marc,
                           QWidget* finestra)
    : item_(item), registre_(registre), twips_(twips), marc_(marc), finestra_(finestra)
{
}

void PaginaTeclat::construir()
{
    QGroupBox* f = marc_;
    for (int k = 0; k < 37; ++k) {
        // The arrow, return and shift glyphs are no Windows-1252 characters: constant captions go to the widget
        // as they are written.
        auto* boto = Command1_.afegir(k, new QPushButton(QString::fromUtf8(botons_tecla[k].caption), f));
        boto->setGeometry(twips_.rect(120 + (k % 8) * 825, 240 + (k / 8) * 420, 780, 375));
        QFont petita = boto->font();
        petita.setPointSizeF(7);
        petita.setBold(false);
        boto->setFont(petita);
        boto->setAutoDefault(false);
        boto->setFocusPolicy(Qt::NoFocus);
        registre_.afegir("Command1", k, boto);
        connect(boto, &QPushButton::clicked, this, [this, k] { Command1_Click(k); });
    }
    tecles_ = new QListWidget(f);
    tecles_->setObjectName(QStringLiteral("tecles"));
    tecles_->setGeometry(twips_.rect(120, 2400, 3000, 1680));
    tecles_->installEventFilter(this);
    llista_tecles_ = new QLineEdit(f);
    llista_tecles_->setObjectName(QStringLiteral("llista_tecles"));
    llista_tecles_->setGeometry(twips_.rect(3300, 2400, 2100, 330));
    llista_tecles_->installEventFilter(this);
    ok_text_ = new QPushButton(QStringLiteral("acceptar"), f);
    ok_text_->setObjectName(QStringLiteral("ok_text"));
    ok_text_->setGeometry(twips_.rect(5500, 2400, 1200, 330));
    ok_text_->setEnabled(false);
    ok_text_->setAutoDefault(false);
    registre_.afegir("ok_text", ok_text_);
    connect(ok_text_, &QPushButton::clicked, this, [this] { ok_text_Click(); });
    connect(llista_tecles_, &QLineEdit::textChanged, this,
            [this](const QString& t) { ok_text_->setEnabled(!t.isEmpty()); });

    static const char* const captions[11] = {"Qualsevol tecla", "Tecla {ENTER}", "Tecla {ESPAI}", "Llista",
                                             "Tecles de funció", "Bloc Numèric", "Cursor {Amunt}", "Cursor {Avall}",
                                             "Cursor {Dreta}", "Cursor {Esquerra}", "Sèrie"};
    int visible = 0;
    for (int i = 0; i <= 10; ++i) {
        // "Sèrie" lies under the frame, with the series row; the special keys' boxes are hidden flags.
        QWidget* pare = i == 10 ? finestra_ : f;
        auto* caixa = teclat_.afegir(i, new QCheckBox(qu(captions[i]), pare));
        if (i == 10)
            caixa->setGeometry(twips_.rect(120, 0, 1500, 300));
        else if (i == 0 || i == 4 || i == 5)
            caixa->setGeometry(twips_.rect(3300, 2880 + 390 * visible++, 3450, 330));
        else {
            // A special key is a flag whose box never shows: the list shows the key.
            caixa->setGeometry(twips_.rect(7200, 240 + 330 * i, 2400, 300));
            caixa->hide();
        }
        registre_.afegir("teclat", i, caixa);
        connect(caixa, &QCheckBox::toggled, this, [this, i](bool v) {
            item_.opcions_teclat[static_cast<size_t>(i)] = v ? 1 : 0;
            if (i == 3 || i == 10)
                avisar_opcions_serie();
        });
    }
}

void PaginaTeclat::encabir_tecles()
{
    // One grid whatever the language: every column as wide as the widest caption needs, the design's gap between
    // them, and the frame as wide as the grid with its left margin on the right too.
    const int marge = twips_.px(120), buit = twips_.px(825) - twips_.px(780);
    int ample = twips_.px(780);
    for (int k = 0; k < 37; ++k)
        ample = std::max(ample, encabir::amplada_necessaria(Command1(k)));
    for (int k = 0; k < 37; ++k) {
        QPushButton* boto = Command1(k);
        boto->setGeometry(marge + (k % 8) * (ample + buit), boto->y(), ample, boto->height());
    }
    const int dreta = marge + 8 * ample + 7 * buit + marge;
    if (marc_->width() < dreta)
        marc_->resize(dreta, marc_->height());
}

void PaginaTeclat::avisar_opcions_serie() { emit opcions_serie_canviades({serie_activa(), llista_activa()}); }

bool PaginaTeclat::serie_activa() const { return teclat(10)->isChecked(); }

bool PaginaTeclat::llista_activa() const { return teclat(3)->isChecked(); }

void PaginaTeclat::posar_serie_activa(bool activa) { posar_opcio(10, activa); }

void PaginaTeclat::posar_opcio(int flag, bool valor)
{
    item_.opcions_teclat[static_cast<size_t>(flag)] = valor ? 1 : 0;
    {
        const QSignalBlocker bloqueig(teclat(flag));
        teclat(flag)->setChecked(valor);
    }
    if (flag == 3 || flag == 10)
        avisar_opcions_serie();
}

bool PaginaTeclat::eventFilter(QObject* objecte, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = teclat::de_qt(*static_cast<QKeyEvent*>(event)).vk;
        if (objecte == tecles_)
            tecles_KeyDown(tecla);
        else if (objecte == llista_tecles_) {
            llista_tecles_KeyDown(tecla);
            // Enter in the typed-key box is its own: the dialog has no default button.
            if (tecla == teclat::VK_RETURN)
                return true;
        }
    }
    return QObject::eventFilter(objecte, event);
}

void PaginaTeclat::Command1_Click(int index)
{
    if (index < 0 || index > 36)
        return;
    const BotoTecla& t = botons_tecla[index];
    const std::string token = t.traduit ? traduir(cp1252::de_utf8(t.token)) : cp1252::de_utf8(t.token);
    if (serie_activa()) {
        emit a_la_serie(token);
        return;
    }
    if (index == 23)
        item_.opcions_teclat[1] = 1;
    if (index == 36)
        item_.opcions_teclat[2] = 1;
    tecles_afagir(token);
}

void PaginaTeclat::confirmar_text()
{
    const std::string text = b(llista_tecles_->text());
    llista_tecles_->clear();
    if (text.empty())
        return;
    if (serie_activa())
        emit a_la_serie(text);
    else
        tecles_afagir(text);
}

void PaginaTeclat::llista_tecles_KeyDown(int tecla)
{
    if (tecla == teclat::VK_RETURN)
        confirmar_text();
}

void PaginaTeclat::tecles_afagir(const std::string& token)
{
    const QString t = q(token);
    for (int i = 0; i < tecles_->count(); ++i)
        if (tecles_->item(i)->text() == t)
            return;
    if (const int flag = flag_especial(token); flag >= 0) {
        posar_opcio(flag, true);
    } else {
        item_.llista_codis += token;
        item_.opcions_teclat[3] = 1;
    }
    tecles_->addItem(t);
    tecles_->setCurrentRow(tecles_->count() - 1);
}

void PaginaTeclat::tecles_KeyDown(int tecla)
{
    if (tecla != teclat::VK_DELETE)
        return;
    const int n = tecles_->currentRow();
    if (n < 0 || !tecles_->currentItem() || !tecles_->currentItem()->isSelected())
        return;
    tecles_esborrar(n);
    delete tecles_->takeItem(n);
    if (n == 0) {
        tecles_->setCurrentRow(-1);
        tecles_->clearSelection();
    } else {
        tecles_->setCurrentRow(n - 1);
    }
}

void PaginaTeclat::tecles_esborrar(int n)
{
    item_.llista_codis.clear();
    for (int i = 0; i < tecles_->count(); ++i) {
        const std::string entrada = b(tecles_->item(i)->text());
        if (const int flag = flag_especial(entrada); flag >= 0)
            posar_opcio(flag, i != n);
        if (i != n)
            item_.llista_codis += entrada;
        item_.opcions_teclat[3] = item_.llista_codis.empty() ? 0 : 1;
    }
}

void PaginaTeclat::carregar()
{
    tecles_->clear();
    const ItemExercici it = item_;
    auto afegir_especial = [this](int flag) {
        for (const auto& t : tecles_especials)
            if (t.flag == flag)
                tecles_->addItem(q(token_especial(t)));
    };
    for (int i = 0; i <= 9; ++i) {
        if (it.opcions_teclat[static_cast<size_t>(i)] != 1)
            continue;
        if (i == 0 || i == 4 || i == 5) {
            teclat(i)->setChecked(true);
        } else if (i == 3) {
            const std::string interna = convertir_claus(it.llista_codis, 0);
            for (const std::string& e : elements_serie(interna)) {
                if (!e.empty() && e.front() == separador_text)
                    tecles_->addItem(q(escriure_element(e)));
                else
                    tecles_->addItem(q("{" + e + "}"));
            }
        } else {
            afegir_especial(i);
        }
    }
}
