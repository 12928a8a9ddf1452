/*
 * Shows the engine's words as rows of curves, either the recorded wave or the FFT patterns frame
 * by frame, with buttons to play, save and re-record the chosen word. The controls themselves hold
 * the view state: pintar reads the menu captions, check marks and edit boxes each time it paints,
 * so a handler only changes a control and asks for a repaint. Choosing a word in the list writes
 * its number into a hidden edit box, and that box decides the first row drawn. The FFT controls
 * start hidden and are revealed by a call from outside or by the access code. Painting the wave
 * view also writes PasFFT back into the engine's configuration.
 */
#include "engine/grafiques.h"

#include "engine/engine_ui.h"
#include "engine/motor_finestres.h"
#include "engine/platform/espera_motor.h"
#include "engine/text8.h"
#include "engine/wave.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

namespace sorvin {

namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Halves to even, and far off-screen values held where the painter's coordinates cannot overflow.
int arrodonir(double v) { return int(std::clamp(std::nearbyint(v), -1.0e6, 1.0e6)); }

// Path set through establir_fitxer_configuracio; while it is empty, fitxer_configuracio works out
// the path itself. Being a local static, it is built at first use, whichever function comes first.
QString& fitxer_forcat()
{
    static QString cami;
    return cami;
}

// Drawing surface that hands its paint event to the form's pintar. The automatic white fill
// happens before that event, so pintar starts on an empty surface and need not erase the old
// curves.
class DibuixGrafiques : public QWidget {
public:
    DibuixGrafiques(FormGrafiques& f, QWidget* pare) : QWidget(pare), f_(f)
    {
        setObjectName(QStringLiteral("DibuixGrafiques"));
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override { f_.pintar(*this); }

private:
    FormGrafiques& f_;
};

} // namespace

// Returns a usable step between samples as text: "abc" or an empty box gives "6", "200" gives
// "128" and "0" gives "1". Text already in range comes back unchanged, which is what ends the
// recursion in EditIncrementXChange.
QString normalitzar_increment(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        return QStringLiteral("6");
    if (v > 128)
        return QStringLiteral("128");
    if (v < 1)
        return QStringLiteral("1");
    return text;
}

// Falls back to the first word for anything outside 1 to paraules: with three words, "4" gives
// "1". With no words at all the answer is still "1".
QString normalitzar_primera_paraula(const QString& text, int32_t paraules)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return (!ok || v > paraules || v < 1) ? QStringLiteral("1") : text;
}

// A path set by hand wins. Otherwise the ini file is looked for beside the binary that contains
// this very function, found through its address with dladdr, so a library uses its own folder and
// not that of the program that loaded it. The result is empty when the lookup fails.
QString fitxer_configuracio()
{
    if (!fitxer_forcat().isEmpty())
        return fitxer_forcat();
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&fitxer_configuracio), &info) && info.dli_fname)
        return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() +
               QStringLiteral("/SorvinSpeechRecognitionEngine.ini");
    return {};
}

void establir_fitxer_configuracio(const QString& cami) { fitxer_forcat() = cami; }

bool codi_acces_correcte(const QString& text)
{
    QString codi = QStringLiteral("vaskel");
    const QString cami = fitxer_configuracio();
    // A missing file, or a file without the key, leaves the default in place. A key that is
    // present but empty replaces it and is refused below.
    if (!cami.isEmpty() && QFileInfo::exists(cami)) {
        const QSettings s(cami, QSettings::IniFormat);
        codi = s.value(QStringLiteral("Grafiques/codi"), codi).toString();
    }
    // An empty code would open the views on any empty box: it opens nothing.
    return !codi.isEmpty() && text == codi;
}

// Builds the menus, the panel and the layouts first and connects the signals last, so that the
// starting values set on the way do not run the change handlers on a half-built form. The word
// list stays empty here; showEvent fills it.
FormGrafiques::FormGrafiques(MotorFinestres& motor) : QWidget(nullptr, Qt::Window), motor_(motor)
{
    setObjectName(QStringLiteral("FormGrafiques"));
    setWindowTitle(q("Gràfiques"));
    resize(543, 509);

    MainMenu1 = new QMenuBar(this);
    auto accio = [this](const char* nom, const char* text) {
        auto* a = new QAction(q(text), this);
        a->setObjectName(QString::fromLatin1(nom));
        return a;
    };
    MenuGrafiquesCopiarALKaCarpeta = accio("MenuGrafiquesCopiarALKaCarpeta", "Copiar a la &carpeta");
    MenuFFTPetit = accio("MenuFFTPetit", "&Petit");
    MenuGrafiquesOnaFFT = accio("MenuGrafiquesOnaFFT", "&FFT");
    MenuGrafiquesVeureFFTDelsPatrons = accio("MenuGrafiquesVeureFFTDelsPatrons", "Veure FFT dels patrons");
    MenuGrafiquesVeureFFTEnTotsElsPatrons = accio("MenuGrafiquesVeureFFTEnTotsElsPatrons", "Veure FFT en tots els patrons");
    MenuGrafiquesVeureFFTDiferenciaEnTotsElsPatrons =
        accio("MenuGrafiquesVeureFFTDiferenciaEnTotsElsPatrons", "Veure FFT diferència en tots els patrons");
    MenuGrafiquesAboutBox = accio("MenuGrafiquesAboutBox", "P&arlant de...");
    for (QAction* a : {MenuGrafiquesVeureFFTDelsPatrons, MenuGrafiquesVeureFFTEnTotsElsPatrons,
                       MenuGrafiquesVeureFFTDiferenciaEnTotsElsPatrons})
        a->setCheckable(true);
    MenuGrafiquesVeureFFTDelsPatrons->setChecked(true);
    MenuGrafiquesOpcions = new QMenu(q("Opc&ions"), this);
    MenuGrafiquesOpcions->setObjectName(QStringLiteral("MenuGrafiquesOpcions"));
    MenuGrafiquesOpcions->addActions({MenuGrafiquesVeureFFTDelsPatrons, MenuGrafiquesVeureFFTEnTotsElsPatrons,
                                      MenuGrafiquesVeureFFTDiferenciaEnTotsElsPatrons});
    MainMenu1->addAction(MenuGrafiquesCopiarALKaCarpeta);
    MainMenu1->addAction(MenuFFTPetit);
    MainMenu1->addAction(MenuGrafiquesOnaFFT);
    MainMenu1->addMenu(MenuGrafiquesOpcions);
    MainMenu1->addAction(MenuGrafiquesAboutBox);
    MenuGrafiquesOnaFFT->setVisible(false);
    // A submenu is hidden through its menu action, which is its entry in the bar; the QMenu itself
    // is only the popup.
    MenuGrafiquesOpcions->menuAction()->setVisible(false);

    // Holds the drawing and the button panel but not the menu bar, so that copying this widget to
    // the clipboard leaves the menu out.
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientGrafiques"));
    dibuix_ = new DibuixGrafiques(*this, client_);
    Panel1 = new QWidget(client_);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(34);

    auto boto = [this](const char* nom, const char* pista, QStyle::StandardPixmap icona) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(QString::fromLatin1(nom));
        b->setToolTip(q(pista));
        b->setIcon(style()->standardIcon(icona));
        b->setAutoRaise(true);
        return b;
    };
    SpeedButtonReproduir = boto("SpeedButtonReproduir", "Escoltar la paraula gravada", QStyle::SP_MediaPlay);
    SpeedButtonGuardar = boto("SpeedButtonGuardar", "Guardar a disc com a fitxer .wav", QStyle::SP_DialogSaveButton);
    SpeedButtonGravar = boto("SpeedButtonGravar", "Regravar la paraula", QStyle::SP_BrowserReload);
    SpeedButtonEscoltarTotesLesParaules =
        boto("SpeedButtonEscoltarTotesLesParaules", "Escoltar totes les paraules", QStyle::SP_MediaSeekForward);
    EditIncrementX = new QLineEdit(QStringLiteral("6"), Panel1);
    EditIncrementX->setObjectName(QStringLiteral("EditIncrementX"));
    EditIncrementX->setToolTip(q("Increment de la X en la representació en forma d'ona"));
    EditIncrementX->setFixedWidth(40);
    EditParaulaQueComenso = new QLineEdit(QStringLiteral("1"), Panel1);
    EditParaulaQueComenso->setObjectName(QStringLiteral("EditParaulaQueComenso"));
    // Never shown by this code: it carries the number of the first word to draw from the list to
    // pintar, and its textChanged signal triggers the check and the repaint.
    EditParaulaQueComenso->hide();
    ComboBoxParaulesAReconeixer = new QComboBox(Panel1);
    ComboBoxParaulesAReconeixer->setObjectName(QStringLiteral("ComboBoxParaulesAReconeixer"));
    ComboBoxParaulesAReconeixer->setToolTip(q("Paraula que començo a dibuixar les seves funcions d'ona"));
    ComboBoxParaulesAReconeixer->setMinimumWidth(150);
    SpinButtonAmunt = new QToolButton(Panel1);
    SpinButtonAmunt->setArrowType(Qt::UpArrow);
    SpinButtonAvall = new QToolButton(Panel1);
    SpinButtonAvall->setArrowType(Qt::DownArrow);
    ComboBoxPuntsFFT = new QComboBox(Panel1);
    ComboBoxPuntsFFT->setObjectName(QStringLiteral("ComboBoxPuntsFFT"));
    ComboBoxPuntsFFT->setToolTip(q("Nombre de punts a representar en la FFT"));
    for (int n = 4; n <= 512; n *= 2)
        ComboBoxPuntsFFT->addItem(QString::number(n));
    // The entries double from 4 to 512, so index 5 selects 128. pintar uses this value even while
    // the box is hidden.
    ComboBoxPuntsFFT->setCurrentIndex(5);
    ComboBoxPuntsFFT->hide();
    MaskEditContrasenya = new QLineEdit(Panel1);
    MaskEditContrasenya->setObjectName(QStringLiteral("MaskEditContrasenya"));
    MaskEditContrasenya->setEchoMode(QLineEdit::Password);
    MaskEditContrasenya->setStyleSheet(QStringLiteral("lineedit-password-character: 120")); // "x"
    MaskEditContrasenya->setFixedWidth(80);
    MaskEditContrasenya->hide();

    auto* h = new QHBoxLayout(Panel1);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(2);
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButtonReproduir, SpeedButtonGuardar, SpeedButtonGravar,
                                                      SpeedButtonEscoltarTotesLesParaules, EditIncrementX,
                                                      EditParaulaQueComenso, ComboBoxParaulesAReconeixer,
                                                      SpinButtonAmunt, SpinButtonAvall, ComboBoxPuntsFFT,
                                                      MaskEditContrasenya})
        h->addWidget(w);
    h->addStretch();
    auto* vc = new QVBoxLayout(client_);
    vc->setContentsMargins(0, 0, 0, 0);
    vc->setSpacing(0);
    vc->addWidget(dibuix_, 1);
    vc->addWidget(Panel1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->setMenuBar(MainMenu1);
    v->addWidget(client_);

    connect(MenuGrafiquesCopiarALKaCarpeta, &QAction::triggered, this, [this] { MenuGrafiquesCopiarALKaCarpetaClick(); });
    connect(MenuFFTPetit, &QAction::triggered, this, [this] { MenuFFTPetitClick(); });
    connect(MenuGrafiquesOnaFFT, &QAction::triggered, this, [this] { MenuGrafiquesOnaFFTClick(); });
    for (QAction* a : MenuGrafiquesOpcions->actions())
        connect(a, &QAction::toggled, dibuix_, [this] { dibuix_->update(); });
    connect(MenuGrafiquesAboutBox, &QAction::triggered, this, [this] { motor_.QuadreAboutBox(); });
    connect(SpeedButtonReproduir, &QToolButton::clicked, this, [this] { SpeedButtonReproduirClick(); });
    connect(SpeedButtonGuardar, &QToolButton::clicked, this, [this] { SpeedButtonGuardarClick(); });
    connect(SpeedButtonGravar, &QToolButton::clicked, this, [this] { SpeedButtonGravarClick(); });
    connect(SpeedButtonEscoltarTotesLesParaules, &QToolButton::clicked, this,
            [this] { SpeedButtonEscoltarTotesLesParaulesClick(); });
    connect(EditIncrementX, &QLineEdit::textChanged, this, [this] { EditIncrementXChange(); });
    connect(EditParaulaQueComenso, &QLineEdit::textChanged, this, [this] { EditParaulaQueComensoChange(); });
    connect(ComboBoxParaulesAReconeixer, &QComboBox::currentIndexChanged, this,
            [this] { ComboBoxParaulesAReconeixerChange(); });
    connect(SpinButtonAmunt, &QToolButton::clicked, this, [this] { SpinButtonUpClick(); });
    connect(SpinButtonAvall, &QToolButton::clicked, this, [this] { SpinButtonDownClick(); });
    connect(ComboBoxPuntsFFT, &QComboBox::currentIndexChanged, dibuix_, [this] { dibuix_->update(); });
    // Both boxes pass their events through eventFilter, which opens the code box on a key and
    // checks the code when that box loses the focus.
    EditIncrementX->installEventFilter(this);
    MaskEditContrasenya->installEventFilter(this);
    SpeedButtonGravar->setEnabled(false);
}

// Works as a switch: a visible window is hidden, a hidden one is shown and raised. Showing it goes
// through showEvent, which reloads the word list.
void FormGrafiques::VeureFinestraGrafiques()
{
    if (isVisible()) {
        hide();
        return;
    }
    show();
    raise();
}

// Reveals the wave/FFT switch and the number of points, but not the options menu;
// mostrar_menus_fft does the reverse for those last two.
void FormGrafiques::ActivarVeureGrafiquesFFT()
{
    MenuGrafiquesOnaFFT->setVisible(true);
    ComboBoxPuntsFFT->setVisible(true);
    dibuix_->update();
}

void FormGrafiques::mostrar_menus_fft()
{
    MenuGrafiquesOnaFFT->setVisible(true);
    MenuGrafiquesOpcions->menuAction()->setVisible(true);
    dibuix_->update();
}

void FormGrafiques::showEvent(QShowEvent* e)
{
    {
        // Clearing and refilling moves the current index, which would run the change handler in
        // the middle of the rebuild. With signals blocked, the re-record button has to be disabled
        // by hand below.
        const QSignalBlocker b(ComboBoxParaulesAReconeixer);
        ComboBoxParaulesAReconeixer->clear();
        // The caption takes index 0, so word k sits at index k and the list index can be used
        // directly as the engine's slot number.
        ComboBoxParaulesAReconeixer->addItem(q("Paraula a reconèixer"));
        const auto& d = motor_.dades();
        for (int k = 1; k <= std::clamp(d.NumeroDeParaules, 0, kMaxParaules); ++k)
            ComboBoxParaulesAReconeixer->addItem(text8::a_qstring(d.ParaulesAReconeixer[size_t(k)]));
        ComboBoxParaulesAReconeixer->setCurrentIndex(0);
    }
    SpeedButtonGravar->setEnabled(false);
    QWidget::showEvent(e);
}

// An empty list has index -1, which becomes 0 here, the same answer as for the caption entry.
int FormGrafiques::paraula_triada() const { return std::max(0, ComboBoxParaulesAReconeixer->currentIndex()); }

void FormGrafiques::ComboBoxParaulesAReconeixerChange()
{
    const int k = paraula_triada();
    if (k > 0) {
        EditParaulaQueComenso->setText(QString::number(k));
        // Re-recording needs a real word, not the caption, and is not offered while the engine is
        // running an experiment.
        SpeedButtonGravar->setEnabled(!motor_.experimentant());
    } else {
        EditParaulaQueComenso->setText(QStringLiteral("1"));
        SpeedButtonGravar->setEnabled(false);
    }
}

// Goes to the next entry and stops at the last one. The index change emits the list's signal, so
// the change handler does the rest. An empty list has index and last entry both at -1 and does not
// move.
void FormGrafiques::SpinButtonDownClick()
{
    auto* c = ComboBoxParaulesAReconeixer;
    if (c->currentIndex() < c->count() - 1)
        c->setCurrentIndex(c->currentIndex() + 1);
}

void FormGrafiques::SpinButtonUpClick()
{
    auto* c = ComboBoxParaulesAReconeixer;
    if (c->currentIndex() > 0)
        c->setCurrentIndex(c->currentIndex() - 1);
}

void FormGrafiques::EditIncrementXChange()
{
    const QString t = normalitzar_increment(EditIncrementX->text());
    if (t != EditIncrementX->text())
        EditIncrementX->setText(t);
    dibuix_->update();
}

// Checks against the number of words the engine holds at this moment, then repaints. A correction
// re-enters once, as with the increment box.
void FormGrafiques::EditParaulaQueComensoChange()
{
    const QString t = normalitzar_primera_paraula(EditParaulaQueComenso->text(), motor_.dades().NumeroDeParaules);
    if (t != EditParaulaQueComenso->text())
        EditParaulaQueComenso->setText(t);
    dibuix_->update();
}

// Runs when the code box loses the focus. A wrong code changes nothing and leaves the box on
// screen; the right one hides it and reveals the FFT switch and the options menu.
void FormGrafiques::MaskEditContrasenyaExit()
{
    if (!codi_acces_correcte(MaskEditContrasenya->text()))
        return;
    MenuGrafiquesOnaFFT->setVisible(true);
    MaskEditContrasenya->hide();
    MenuGrafiquesOpcions->menuAction()->setVisible(true);
    dibuix_->update();
}

// Only watches the events and passes them on. The capital T therefore still reaches the increment
// box, where the text is no longer a number and is reset to "6".
bool FormGrafiques::eventFilter(QObject* o, QEvent* e)
{
    if (o == EditIncrementX && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->text() == QStringLiteral("T")) {
        MaskEditContrasenya->show();
        MaskEditContrasenya->setFocus();
    } else if (o == MaskEditContrasenya && e->type() == QEvent::FocusOut) {
        MaskEditContrasenyaExit();
    }
    return QWidget::eventFilter(o, e);
}

void FormGrafiques::SpeedButtonReproduirClick() { motor_.ReproduirParaula(paraula_triada()); }

void FormGrafiques::SpeedButtonGuardarClick()
{
    const auto triat = ui().dialeg_guardar(this, "Obrir - \"Sorvin Speech Recognition Engine\"",
                                           "Fitxers de so (*.wav)|*.wav|Tot tipus de fitxers (*.*)|*.*");
    if (!triat || triat->empty())
        return;
    std::string cami = *triat;
    // The dialog's default extension: a name without one gets ".wav".
    const size_t barra = cami.find_last_of('/');
    // The search for a dot starts after the last slash, so a dot in a folder name does not count:
    // "/a.b/word" becomes "/a.b/word.wav".
    if (cami.find('.', barra == std::string::npos ? 0 : barra + 1) == std::string::npos)
        cami += ".wav";
    motor_.GuardarParaulaComAWav(paraula_triada(), cami);
}

void FormGrafiques::SpeedButtonGravarClick() { motor_.RegravarParaula(paraula_triada()); }

void FormGrafiques::SpeedButtonEscoltarTotesLesParaulesClick()
{
    // The word count is read again on each pass, since the engine's data may change while a word
    // plays or during the pause.
    for (int k = 1; k <= std::clamp(motor_.dades().NumeroDeParaules, 0, kMaxParaules); ++k) {
        motor_.ReproduirParaula(k);
        if (!Esperar(250))
            return; // the application is quitting
    }
}

void FormGrafiques::MenuGrafiquesCopiarALKaCarpetaClick() { CopiarFinestraALaCarpeta(client_); }

// The caption names the size the next click will give, so it is also the record of the current
// size: "&Petit" means that the rows are tall now. alcada_fila compares against the same text, so
// both must change together.
void FormGrafiques::MenuFFTPetitClick()
{
    MenuFFTPetit->setText(MenuFFTPetit->text() == QStringLiteral("&Petit") ? QStringLiteral("&Gran")
                                                                           : QStringLiteral("&Petit"));
    dibuix_->update();
}

// As with the size, the caption names the other view: "&FFT" means that the waves are on screen
// now. pintar compares against this exact text.
void FormGrafiques::MenuGrafiquesOnaFFTClick()
{
    MenuGrafiquesOnaFFT->setText(MenuGrafiquesOnaFFT->text() == QStringLiteral("&FFT") ? QStringLiteral("&Ona")
                                                                                       : QStringLiteral("&FFT"));
    dibuix_->update();
}

int FormGrafiques::alcada_fila() const { return MenuFFTPetit->text() == QStringLiteral("&Petit") ? 80 : 40; }

// Draws one row per slot: slot 0 always comes first, followed by the words from the chosen one
// onwards. The engine's data is used by reference, so PasFFT set here stays in the configuration.
void FormGrafiques::pintar(QWidget& on)
{
    QPainter p(&on);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto& d = motor_.dades();
    auto& c = d.Configuracio;
    const int H = alcada_fila();
    // Never below 1, because it divides the frame widths and the word length further down.
    const int incX = std::max(1, EditIncrementX->text().toInt());
    const int primera = EditParaulaQueComenso->text().toInt();
    const int W = on.width();
    const int paraules = std::clamp(d.NumeroDeParaules, 0, kMaxParaules);
    // Held below kMaxFrames so that the curves never index a pattern beyond its last frame.
    const int frames = std::clamp(c.NumeroDeBuffersDeFFT, 1, kMaxFrames - 1);
    const bool vista_ona = MenuGrafiquesOnaFFT->text() == QStringLiteral("&FFT");
    auto llapis = [&p](QColor color) { p.setPen(QPen(color, 0)); }; // cosmetic, one pixel wide
    for (int i = 0; i <= paraules; ++i) {
        if (i > 0 && i < primera)
            continue;
        // The chosen word lands directly under slot 0: with primera 3 and H 80, word 3 starts at
        // 80 and word 4 at 160.
        const int T = H * (i == 0 ? 0 : i - primera + 1);
        const size_t s = size_t(i);
        llapis(Qt::black);
        p.drawText(QRect(5, T + 3, std::max(W - 5, 1), H), Qt::AlignLeft | Qt::AlignTop,
                   text8::a_qstring(d.ParaulesAReconeixer[s]));
        if (vista_ona) {
            const int mig = T + H / 2;
            p.drawLine(0, mig, W - 1, mig);
            // The step between frames of the word painted last is kept: pattern-set files store it.
            c.PasFFT = c.TamanyBufferFFT;
            // Spreads the frames evenly so that the last one ends at the word's length: length
            // 5000, FFT size 256 and 9 frames give 4744 / 8 = 593. A single frame has no step, so
            // the buffer size set above stays.
            if (c.NumeroDeBuffersDeFFT > 1)
                c.PasFFT = arrodonir(double(d.LongitudParaula[s] - c.TamanyBufferFFT) / (c.NumeroDeBuffersDeFFT - 1));
            if (MenuGrafiquesOnaFFT->isVisible()) {
                // Outlines each frame's stretch of the wave. Every box is drawn 3 pixels further
                // in than the one before and alternates black and gray, so overlapping frames can
                // be told apart. With an increment of 6, a 256-sample frame is 42 pixels wide.
                int x = 0, dins = 3;
                bool negre = true;
                const int amplada = c.TamanyBufferFFT / incX;
                for (int j = 1; x < W && j <= frames; ++j) {
                    const QPoint caixa[] = {{x, T + dins}, {x, T + H - dins}, {x + amplada, T + H - dins},
                                            {x + amplada, T + dins}, {x, T + dins}};
                    p.drawPolyline(caixa, 5);
                    x += arrodonir(double(c.PasFFT) / incX);
                    dins += 3;
                    negre = !negre;
                    llapis(negre ? QColor(Qt::black) : QColor(Qt::gray));
                }
            }
            llapis(i == 0 ? Qt::red : Qt::blue);
            QPolygon ona;
            ona << QPoint(0, mig);
            // One sample per pixel column, incX samples apart: at increment 6, column 100 shows
            // sample 600. The second condition stops at the end of the slot on a wide window. With
            // H 80, a sample of 64 lies 20 pixels below the middle line, since y grows downwards.
            for (int col = 0; col <= W && col * incX <= kMostresSlot - 1; ++col)
                ona << QPoint(col, mig + arrodonir(double(d.Ona[s][size_t(col * incX)]) * H / 256.0));
            p.drawPolyline(ona);
            llapis(Qt::green);
            // The wave is drawn beyond the word's recorded length, so a green mark shows where the
            // word ends: length 3000 at increment 6 gives column 500.
            const int fi = d.LongitudParaula[s] / incX;
            p.drawLine(fi, mig - 10, fi, mig + 10);
        } else {
            const int base = T + H;
            p.drawLine(0, base, W - 1, base);
            const float f = c.TamanyBufferFFT == 512 ? 0.5f
                            : c.TamanyBufferFFT == 256 ? 0.25f
                            : c.TamanyBufferFFT == 128 ? 0.125f
                                                       : 1.0f;
            // The constants cancel out, leaving H squared times the frame count times f: H 80, 10
            // frames and FFT size 256 give 6400 * 10 * 0.25 = 16000. Halving the row height
            // therefore makes the curves a quarter as high.
            const float escala = float(H * 800) / (10.0f / float(c.NumeroDeBuffersDeFFT)) * f * 0.0125f * float(H);
            const int m = std::max(1, ComboBoxPuntsFFT->currentText().toInt());
            // Bins per drawn point: 128 bins at 32 points give 4, so every fourth bin is shown. At
            // 512 points it is 0.25 and neighbouring points repeat a bin.
            const double o = double(d.NumeroDeBins) / m;
            auto alcada = [&](double y) { return base - arrodonir(double(escala) * y); };
            // One curve over every frame's points, m + 1 per frame, placed side by side.
            auto corba = [&](auto valor) {
                QPolygon r;
                r << QPoint(0, base);
                for (int k = 0; k < frames; ++k)
                    for (int v = 0; v <= m; ++v) {
                        // The last point, v equal to m, asks for bin NumeroDeBins, one past the
                        // bins counted from 0; the clamp keeps it inside the array.
                        const size_t b = size_t(std::clamp(arrodonir(o * v), 0, kMaxBins - 1));
                        // The last point of a frame and the first of the next share a column: with
                        // m 32, frame 0 covers 0 to 32 and frame 1 covers 32 to 64.
                        r << QPoint(m * k + v, alcada(valor(b, size_t(k))));
                    }
                return r;
            };
            const auto& zero = d.Patro[0];
            const auto& patro = d.Patro[s];
            // Slot 0 is drawn in red whatever the options say; the check mark governs only the
            // blue curves of the words.
            if (i == 0 || MenuGrafiquesVeureFFTDelsPatrons->isChecked()) {
                llapis(i == 0 ? Qt::red : Qt::blue);
                p.drawPolyline(corba([&](size_t b, size_t k) { return double(patro[b][k]); }));
            }
            // Absolute distance between this word's pattern and that of slot 0, bin by bin. In
            // slot 0's own row it is a flat line on the base.
            if (MenuGrafiquesVeureFFTDiferenciaEnTotsElsPatrons->isChecked()) {
                llapis(Qt::green);
                p.drawPolyline(corba([&](size_t b, size_t k) { return std::fabs(double(patro[b][k]) - zero[b][k]); }));
            }
            // Lays slot 0's pattern over each word for comparison. Its own row is skipped because
            // it already shows that curve in the same red.
            if (i > 0 && MenuGrafiquesVeureFFTEnTotsElsPatrons->isChecked()) {
                llapis(Qt::red);
                p.drawPolyline(corba([&](size_t b, size_t k) { return double(zero[b][k]); }));
            }
        }
    }
}

} // namespace sorvin
