#pragma once
// The start window: start an exercise, open the general menu of exercises, create a new exercise in a chosen
// folder or a new project folder, and choose the language. Everything it does is handed to the main window and
// to the exercise model; it keeps no state of its own.
#include "platform/formularis.h"
#include "player/procediments_inici.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <string>

struct Model;
struct EstatTorn;
class Caixes;
class DispositiusExercici;
class FinestraExercici;
struct Serveis;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStringListModel;

// "prova" -> "prova.qbl", "prova.txt" -> "prova.qbl", "prova.QBL" kept.
std::string nom_amb_qbl(const std::string& nom);
// A name typed for a file or a project folder: one path component, not "." or "..".
bool nom_valid(const std::string& nom);

class inici : public QDialog {
    Q_OBJECT
public:
    // finestra and dispositius: the main window's and the devices' part of a new exercise; serveis: the save
    // dialog of "..." (dialegs_de) and the boxes of unsaved changes. procediments: the main window's procedures it
    // hands over to.
    inici(Model& model, EstatTorn& estat, Caixes& caixes, FinestraExercici& finestra,
          DispositiusExercici& dispositius, const Serveis& serveis, int16_t& n_menu, ProcedimentsInici& procediments,
          QWidget* propietari);
    ~inici() override;

    void Command1_Click(int index);
    void Command2_Click();
    void ct_idioma_Click(int index);
    void Dir1_Change();
    // The folder Dir1 shows.
    QString carpeta_dir1() const { return carpeta_dir1_; }
    void posar_carpeta_dir1(const QString& carpeta);

    QPushButton* Command1(int index) const { return Command1_.at(static_cast<size_t>(index)); }
    QRadioButton* ct_idioma(int index) const { return ct_idioma_.at(static_cast<size_t>(index)); }
    QLineEdit* Text1() const { return Text1_; }
    QLineEdit* Text2() const { return Text2_; }
    QWidget* frame_visible() const;
    QListView* Dir1() const { return Dir1_; }
    QListView* File1() const { return File1_; }
    // The classic caption: "Quibolet - Inici" in the user's language, " v:" and the version.
    static QString titol_versio();
    // Hands over and closes (the window is unloaded).
    void descarregar();

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void mostrar_frame(QWidget* frame, int alt_twips, int ample_twips);
    // A name typed for a file or a project folder in `carpeta`: a box tells why when it cannot be used.
    bool nom_acceptable(const QString& carpeta, const QString& nom);

    Model& m_;
    EstatTorn& e_;
    Caixes& caixes_;
    FinestraExercici& finestra_;
    DispositiusExercici& d_;
    const Serveis& serveis_;
    int16_t& n_menu_;
    ProcedimentsInici& procediments_;
    formularis::RegistreFormulari registre_;

    QStackedWidget* frames_ = nullptr;
    QWidget* Frame1_ = nullptr;
    QWidget* Frame2_ = nullptr;
    QWidget* Frame3_ = nullptr;
    std::array<QPushButton*, 8> Command1_{};
    std::array<QRadioButton*, 3> ct_idioma_{};
    QPushButton* Command2_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QListView* Dir1_ = nullptr;
    QListView* File1_ = nullptr;
    QLabel* cami_dir1_ = nullptr;
    QFileSystemModel* model_dir1_ = nullptr;
    QStringListModel* model_file1_ = nullptr;
    QString carpeta_dir1_;
};
