#pragma once
// The media chooser window: folder and file lists, a file type list, picture preview, picture size, sound part
// and zone options. Every option the teacher picks is kept in flag_graf in the options form of a list entry
// (":P050", ":T023", ":T---", "005"). Only triar_fitxer drives it.
#include "core/model.h"
#include "core/serveis.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <array>
#include <string>
#include <utility>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolButton;
namespace mci {
class Mci;
}

// The editor's count of timed sound entries; the chooser raises and lowers it. It lives apart from the editor
// window so that choosing a file never needs that window.
int16_t& flag_so_temps();

// A sound part typed in seconds as its tenths, Int((s + 0.5) x 10), computed on the decimal digits so that no
// binary fraction creeps in. nullopt for a negative part or one beyond 32767 tenths.
std::optional<int32_t> decimes_part(std::string_view segons);
// The seconds shown for a stored part of t tenths: the value that gives t back.
std::string segons_part(int32_t decimes);

class RecGraf : public QDialog {
public:
    // serveis: the open dialog and the outside programs that show films and presentations; mci: the multimedia
    // layer the sounds are previewed through.
    RecGraf(Model& m, const Serveis& serveis, mci::Mci& mci, QWidget* pare = nullptr);
    ~RecGraf() override;

    // What triar_fitxer uses.
    void afegir_tipus(const std::string& text);
    void triar_tipus(int index);               // a choice in the list, as a click makes it
    void posar_nom_fitxer(const std::string& nom); // positions the lists on that file
    void extensio_fitxer(const std::string& nom);
    const std::string& flag_graf() const { return flag_graf_; }
    void posar_flag_graf(const std::string& f) { flag_graf_ = f; }
    QString carpeta_file1() const { return carpeta_file1_; }
    // The selected file's name in File1, "" when none.
    QString seleccio_file1() const;
    void posar_carpeta(const QString& carpeta); // Dir1 (and so File1) to a folder

    // Controls, by their names (tests drive them).
    QListWidget* Dir1;
    QLabel* dir1_cami;
    QListWidget* File1;
    QComboBox* Tipus_fitxer;
    QLineEdit* Text1;
    QToolButton* Command2;
    QLabel* Image1;
    QGroupBox* Frame1;
    std::array<QRadioButton*, 3> MIDA_GRAF;
    QScrollBar* HScroll1;
    QLineEdit* dibuix_percent;
    QGroupBox* Frame2;
    std::array<QRadioButton*, 3> Option1;
    QLineEdit* audio_temps;
    QLineEdit* audio_temps_total;
    QScrollBar* audio_scroll;
    QPushButton* so0;
    QTimer T_so; // follows the previewed sound's position
    QComboBox* mn_zona;
    std::array<QPushButton*, 2> Command1;
    QLabel* Label2;
    QLabel* Label3;

    enum class Boto { Play, Stop, Run };
    Boto estat_so() const { return boto_so_; }
    // File1's pattern ("*.GIF;*.JPG;*.BMP;*.WMF").
    const QString& patro_file1() const { return patro_; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void reject() override; // Esc acts as Cancel·lar

private:
    void construir();
    void mostrant();
    void tipus_click();
    void aplicar_tipus(const std::string& text);
    void tipus_escrit(const QString& text);
    void file1_click();
    void posar_patro(const QString& patro);
    void omplir_dir1();
    void omplir_file1();
    void mida_graf(int i);
    void hscroll1_canvi(int v);
    void dibuix_percent_deixat();
    void zona_click(int index);
    void option1(int i);
    void audio_temps_canvi();
    void audio_temps_deixat();
    void so_click();
    void t_so();
    void navegar();
    void command1(int i);
    void netejar_previsualitzacio();
    void posar_boto_so(Boto b);
    QString cami_seleccionat() const;
    std::string extensio4() const;

    Model& m_;
    const Serveis& serveis_;
    mci::Mci& mci_;
    std::string flag_graf_;
    QString carpeta_file1_;
    QString patro_;
    std::string text_percent_;   // the last accepted percent text
    std::string text_temps_;     // the last accepted part text
    std::pair<std::string, std::string> part_mostrada_; // the stored part's seconds as shown, and the part itself
    Boto boto_so_ = Boto::Play;
    bool mostrat_ = false;
    bool so_vist_ = false;       // a non-zero position was seen since play
    double inici_so_ = 0;
};
