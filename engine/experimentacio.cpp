/*
 * Runs the window that books recognition trials: it turns each trial into counters and mirrors
 * them in two text grids, which the clipboard report later reads back. preparar has to run first,
 * since it resets estat, writes the labels and fills the pattern distances. During a run
 * mostrar_nivell and temps_calcul fill single cells, while reservar books the trial through
 * reservar_prova and refreshes the matrix, the totals and the log of wrong trials. Cells are
 * placed by offsets from the word count n, and informe relies on the same offsets, so the layout
 * and the report must change together.
 */
#include "engine/experimentacio.h"

#include "engine/espectre.h"
#include "engine/finestres.h"
#include "engine/motor_finestres.h"
#include "engine/text8.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace sorvin {

namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr int kColumnes = 100;
constexpr int kFilesErrors = 100;
constexpr int kFilesDiferencies = 200;

QString enter(double v) { return QString::number(std::nearbyint(v), 'f', 0); }

// Takes columns before rows, the reverse of QTableWidget's own constructor. The grid belongs to
// pare.
QTableWidget* graella(int columnes, int files, QWidget* pare)
{
    auto* g = new QTableWidget(files, columnes, pare);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->horizontalHeader()->setDefaultSectionSize(30);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setTextElideMode(Qt::ElideNone); // narrow cells clip their text, as a string grid does
    g->setWordWrap(false);
    return g;
}

} // namespace

// The clamps keep the indexes inside MatriuConfusio, whose last row is kMaxParaules and last
// column kMaxParaules + 1, the place of the percentage when n is at its largest. The trial counts
// against ParaulaEsperada as it stands in e, so that field must be set before the call; a clamped
// copy is used and the field itself is left alone.
bool reservar_prova(EstatExperiment& e, int32_t paraules, int32_t millor)
{
    const int n = std::clamp(paraules, 1, kMaxParaules);
    const int esperada = std::clamp(e.ParaulaEsperada, 1, n);
    millor = std::clamp(millor, 1, n);
    auto& fila = e.MatriuConfusio[size_t(esperada)];
    e.ParaulaReconeguda = millor;
    // The prompt is counted before the percentages are worked out, so neither division below can
    // meet a zero.
    fila[0] += 1;
    fila[size_t(millor)] += 1;
    e.TotalProves += 1;
    if (millor == esperada)
        e.Encerts += 1;
    e.PercentatgeEncerts = double(e.Encerts) / e.TotalProves * 100.0;
    // Stored as a whole number: 3 prompts with 2 hits give 66.67, kept as 67, while
    // PercentatgeEncerts keeps its fraction.
    fila[size_t(n + 1)] = int32_t(std::nearbyint(double(fila[size_t(esperada)]) / fila[0] * 100.0));
    return millor != esperada;
}

// Builds the menus and the empty grids; labels and numbers come later from preparar. The engine is
// held by reference, so it must outlive the window.
FormExperimentacio::FormExperimentacio(MotorFinestres& motor) : QDialog(nullptr), motor_(motor)
{
    setObjectName(QStringLiteral("FormExperimentacio"));
    setWindowTitle(q("Sorvin Speech Recognition Engine - Mòdul d'experimentació"));
    resize(696, 480);
    MainMenu1 = new QMenuBar(this);
    auto accio = [this](const char* nom, const char* text) {
        auto* a = new QAction(q(text), this);
        a->setObjectName(QString::fromLatin1(nom));
        return a;
    };
    MenuExperimentacioCopiarALaCarpetaElsResultats =
        accio("MenuExperimentacioCopiarALaCarpetaElsResultats", "Copiar a la carpeta els &resultats");
    MenuExperimentacioExperimentar = accio("MenuExperimentacioExperimentar", "&Experimentar");
    MenuExperimentacioParar = accio("MenuExperimentacioParar", "&Parar");
    MenuExperimentacioVeurelesFuncionsDOna =
        accio("MenuExperimentacioVeurelesFuncionsDOna", "Veure les &funcions d'ona");
    QMenu* fitxer = MainMenu1->addMenu(q("Fitxer"));
    fitxer->addAction(MenuExperimentacioCopiarALaCarpetaElsResultats);
    MainMenu1->addAction(MenuExperimentacioExperimentar);
    MainMenu1->addAction(MenuExperimentacioParar);
    MainMenu1->addAction(MenuExperimentacioVeurelesFuncionsDOna);
    // No run is under way yet. From here on the start and stop handlers flip this action and its
    // counterpart, so that one of the two is enabled at a time.
    MenuExperimentacioParar->setEnabled(false);

    PageControl1 = new QTabWidget(this);
    PageControl1->setTabPosition(QTabWidget::South);
    GridErrors = graella(kColumnes, kFilesErrors, PageControl1);
    GridErrors->setObjectName(QStringLiteral("GridErrors"));
    GridDiferencies = graella(kColumnes, kFilesDiferencies, PageControl1);
    GridDiferencies->setObjectName(QStringLiteral("GridDiferencies"));
    PageControl1->addTab(GridErrors, q("Errors"));
    PageControl1->addTab(GridDiferencies, q("Diferències"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setMenuBar(MainMenu1);
    v->addWidget(PageControl1);

    connect(MenuExperimentacioCopiarALaCarpetaElsResultats, &QAction::triggered, this,
            [this] { MenuExperimentacioCopiarALaCarpetaElsResultatsClick(); });
    connect(MenuExperimentacioExperimentar, &QAction::triggered, this, [this] { MenuExperimentacioExperimentarClick(); });
    connect(MenuExperimentacioParar, &QAction::triggered, this, [this] { MenuExperimentacioPararClick(); });
    connect(MenuExperimentacioVeurelesFuncionsDOna, &QAction::triggered, this,
            [this] { MenuExperimentacioVeurelesFuncionsDOnaClick(); });
}

// Gives at least 1 even when the recognition data hold no words, so the offsets and loops built on
// n stay valid.
int FormExperimentacio::paraules() const { return std::clamp(motor_.dades().NumeroDeParaules, 1, kMaxParaules); }

QString FormExperimentacio::nom(int k) const
{
    return text8::a_qstring(motor_.dades().ParaulesAReconeixer[size_t(std::clamp(k, 0, kMaxParaules))]);
}

// Column comes before row here, the reverse of Qt's item calls. A column past the grid's width is
// dropped without notice. An existing item is reused, and a new one becomes the grid's property.
void FormExperimentacio::posar(QTableWidget* grid, int columna, int fila, const QString& text)
{
    if (columna < 0 || fila < 0 || columna >= grid->columnCount())
        return;
    // The log of wrong trials outgrows the grid over long runs: it grows with it.
    if (fila >= grid->rowCount())
        grid->setRowCount(fila + 1);
    if (QTableWidgetItem* it = grid->item(fila, columna))
        it->setText(text);
    else
        grid->setItem(fila, columna, new QTableWidgetItem(text));
}

// A cell that was never written has no item and reads as empty text.
QString FormExperimentacio::cela(const QTableWidget* grid, int columna, int fila) const
{
    const QTableWidgetItem* it = grid->item(fila, columna);
    return it ? it->text() : QString();
}

// The grid shows the matrix transposed: the prompted word r is a column and its counts run
// downwards. Matrix column 0 lands in row 1 (prompts), column k in row k + 1, and column n + 1 in
// row n + 2 (the percentage). Row 0 stays free for the names.
void FormExperimentacio::escriure_matriu()
{
    const int n = paraules();
    for (int r = 1; r <= n; ++r)
        for (int c = 0; c <= n + 1; ++c)
            posar(GridErrors, r, c + 1, QString::number(estat.MatriuConfusio[size_t(r)][size_t(c)]));
}

// The labels match the cells written later only while the word count stays the same. With n = 10,
// columns 11 to 13 hold the total, the hits and the percentage; row 13 names the last trial, row
// 14 holds its distances, and wrong trials are logged from row 16.
void FormExperimentacio::preparar()
{
    auto& d = motor_.dades();
    const int n = paraules();
    GridErrors->clearContents();
    // Also shrinks a grid that a long log of wrong trials had lengthened.
    GridErrors->setRowCount(kFilesErrors);
    GridDiferencies->clearContents();
    GridDiferencies->setRowCount(kFilesDiferencies);
    estat = EstatExperiment{};
    posar(GridErrors, 0, 1, q("Surt"));
    posar(GridErrors, 0, n + 2, q("% enc."));
    posar(GridErrors, n + 1, 0, q("total"));
    posar(GridErrors, n + 2, 0, q("encerts"));
    posar(GridErrors, n + 3, 0, q("% enc."));
    posar(GridErrors, n + 1, 1, QStringLiteral("0"));
    posar(GridErrors, n + 2, 1, QStringLiteral("0"));
    posar(GridErrors, n + 3, 1, QStringLiteral("0"));
    posar(GridErrors, n + 1, 3, q("Mínim:"));
    posar(GridErrors, n + 2, 3, QString::number(motor_.valor_minim_a_gravar()));
    posar(GridErrors, n + 1, 4, q("Sensor:"));
    posar(GridErrors, n + 1, 5, q("T. càlc.:"));
    posar(GridErrors, n + 1, 6, q("T. detec"));
    for (int k = 1; k <= n; ++k) {
        posar(GridErrors, k, 0, nom(k));
        posar(GridErrors, 0, k + 1, nom(k));
        posar(GridDiferencies, k, 0, nom(k));
        posar(GridDiferencies, 0, k, nom(k));
    }
    escriure_matriu();
    const bool relativa = d.DividimPelValorDelPatro;
    const QLocale format;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            // Row i is the pattern that DistanciaPatrons divides by and column j the one compared
            // with it, so in relative mode the table need not be symmetric. Plain distances are
            // shown times 100 as whole numbers: 0.126 appears as 13.
            const double s = DistanciaPatrons(d, d.Patro[size_t(i)], d.Patro[size_t(j)], relativa);
            posar(GridDiferencies, j, i, relativa ? format.toString(s, 'g', 15) : enter(s * 100.0));
        }
}

// Column n + 2 lies beside the labels that preparar puts in column n + 1; row 4 is the "Sensor:"
// line.
void FormExperimentacio::mostrar_nivell(int32_t nivell) { posar(GridErrors, paraules() + 2, 4, QString::number(nivell)); }

void FormExperimentacio::temps_calcul(qint64 ms) { posar(GridErrors, paraules() + 2, 5, QString::number(ms)); }

// millor may lie outside the word range: reservar_prova clamps it, and the word actually booked is
// read back from estat.
bool FormExperimentacio::reservar(int32_t millor, const QElapsedTimer& desde_patro)
{
    const auto& d = motor_.dades();
    const int n = paraules();
    const bool error = reservar_prova(estat, n, millor);
    const int esperada = std::clamp(estat.ParaulaEsperada, 1, n);
    posar(GridErrors, 1, n + 3, nom(esperada));
    posar(GridErrors, 2, n + 3, nom(estat.ParaulaReconeguda));
    escriure_matriu();
    posar(GridErrors, n + 1, 1, QString::number(estat.TotalProves));
    posar(GridErrors, n + 2, 1, QString::number(estat.Encerts));
    posar(GridErrors, n + 3, 1, QLocale().toString(estat.PercentatgeEncerts, 'f', 1));
    // Column 0 receives Coeficients[0] only for a moment, until the label below replaces it.
    for (int c = 0; c <= n; ++c)
        posar(GridErrors, c, n + 4, enter(double(d.Coeficients[size_t(c)]) * 100.0));
    // The trial's label takes the first cell of its distances.
    const std::string& a = d.ParaulesAReconeixer[size_t(esperada)];
    const std::string& b = d.ParaulesAReconeixer[size_t(estat.ParaulaReconeguda)];
    // Joins the first two bytes of each name: "casa" recognised as "gos" gives "ca-go". Starting
    // at 0, substr also accepts a shorter or empty name.
    posar(GridErrors, 0, n + 4, text8::a_qstring(a.substr(0, 2) + "-" + b.substr(0, 2)));
    if (error) {
        // Counted first, so the first wrong trial goes to row n + 6, where informe begins its
        // error list. Row n + 4 is copied as text, label included, because the next trial
        // overwrites it.
        estat.FilesErrors += 1;
        for (int c = 0; c <= n; ++c)
            posar(GridErrors, c, n + 5 + estat.FilesErrors, cela(GridErrors, c, n + 4));
    }
    // Read after the cells above are written, so the time shown includes that work.
    posar(GridErrors, n + 2, 6, QString::number(desde_patro.elapsed()));
    // The booking has already made TotalProves at least 1, so this fires at 100, 200 and so on,
    // not before the first trial.
    if (estat.TotalProves % 100 == 0) {
        MenuExperimentacioPararClick();
        return false;
    }
    return true;
}

// Reads the tables back from the grids rather than from estat, so the report repeats what the
// window shows, rounding included. The heading and the settings come from the engine's data.
std::string FormExperimentacio::informe(const QDateTime& ara, const QLocale& format) const
{
    const auto& d = motor_.dades();
    const auto& c = d.Configuracio;
    const int n = paraules();
    std::string r;
    auto linia = [&r](const std::string& s) {
        r += s;
        r += '\r';
    };
    // Both bounds are inclusive, and a tab follows each cell, the last one of a line too.
    auto files = [&](const QTableWidget* g, int des_de, int fins, int columnes) {
        for (int f = des_de; f <= fins; ++f) {
            std::string l;
            for (int k = 0; k <= columnes; ++k)
                l += text8::de_qstring(cela(g, k, f)) + '\t';
            linia(l);
        }
    };
    // The long time format without its time zone, as the classic runtime writes it.
    QString hora = format.timeFormat(QLocale::LongFormat);
    // For example "HH:mm:ss t" becomes "HH:mm:ss".
    hora.remove(QRegularExpression(QStringLiteral("\\s*\\(?t+\\)?"))); // the zone, alone or in brackets
    linia(d.Nom);
    linia(text8::de_qstring(format.toString(ara.date(), QLocale::ShortFormat)) + '\t' +
          text8::de_qstring(format.toString(ara.time(), hora.trimmed())));
    linia("Número de paraules a reconèixer:"_w + '\t' + std::to_string(n));
    const std::pair<const char*, int32_t> enters[] = {
        {"TamanyBufferEntrada", c.TamanyBufferEntrada},   {"TamanyBufferFFT", c.TamanyBufferFFT},
        {"NumeroDeBuffersDeEntrada", c.NumeroDeBuffersDeEntrada}, {"NumeroDeBuffersDeFFT", c.NumeroDeBuffersDeFFT},
        {"NumeroMitjanaMobil", c.NumeroMitjanaMobil}};
    for (const auto& [clau, valor] : enters)
        linia(std::string(clau) + '\t' + std::to_string(valor));
    // The last three entries are constants and come out as False whatever the settings.
    const std::pair<const char*, bool> logics[] = {
        {"CalAdapatarALOida", c.CalAdapatarALOida},
        {"CalMitjanaMobil", c.CalMitjanaMobil},
        {"CalSegonaMitjanaMobil", c.CalSegonaMitjanaMobil},
        {"NormalitzarElSenyalFFT", c.NormalitzarElSenyalFFT},
        {"NormalitzarTotElSenyalFFT", c.NormalitzarTotElSenyalFFT},
        {"IncremetBufferFFTConstant", c.IncremetBufferFFTConstant},
        {"DetectemNomesSons", c.DetectemNomesSons},
        {"DividimPelValorDelPatro", d.DividimPelValorDelPatro},
        {"HiHaElQuadratDelsQuoeficients", d.HiHaElQuadratDelsQuoeficients},
        {"FinestradeHamming", d.FinestradeHamming},
        {"Escala de Mel", false},
        {"Premfasis", false},
        {"Quoeficients LPC", false}};
    for (const auto& [clau, valor] : logics)
        linia(std::string(clau) + '\t' + (valor ? "True" : "False"));
    linia("");
    // Covers the names, the matrix and the totals. The last trial's rows n + 3 and n + 4 are left
    // out.
    files(GridErrors, 0, n + 2, n + 3);
    if (estat.FilesErrors > 0) {
        linia("");
        linia("ERRORS");
        files(GridErrors, n + 6, n + 5 + estat.FilesErrors, n);
    }
    linia("");
    linia("DIFERÈNCIES"_w);
    files(GridDiferencies, 0, n, n + 1);
    return r;
}

// Zero from the engine means that the run has started. On any other result the menu stays as it
// was, so starting can be tried again.
void FormExperimentacio::MenuExperimentacioExperimentarClick()
{
    if (motor_.IniciarReconeixement() != 0)
        return;
    MenuExperimentacioExperimentar->setEnabled(false);
    MenuExperimentacioParar->setEnabled(true);
}

// Serves both the menu and reservar, which calls it after each hundredth trial.
void FormExperimentacio::MenuExperimentacioPararClick()
{
    MenuExperimentacioExperimentar->setEnabled(true);
    MenuExperimentacioParar->setEnabled(false);
    motor_.parar_i_amagar_prompt();
}

void FormExperimentacio::MenuExperimentacioVeurelesFuncionsDOnaClick()
{
    motor_.veure_grafiques_fft();
}

void FormExperimentacio::MenuExperimentacioCopiarALaCarpetaElsResultatsClick()
{
    QGuiApplication::clipboard()->setText(text8::a_qstring(informe(QDateTime::currentDateTime(), QLocale())));
}

} // namespace sorvin
