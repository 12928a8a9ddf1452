#include "player/menus_form1.h"

#include "text/cp1252.h"

#include <QMainWindow>
#include <QMenuBar>

MenusForm1::MenusForm1(QMainWindow& finestra, formularis::RegistreFormulari& registre)
    : finestra_(finestra), registre_(registre)
{
    QMenuBar* barra = finestra_.menuBar();
    auto principal = [&](const char* nom, const char* caption) {
        QMenu* m = barra->addMenu(cp1252::a_qstring(cp1252::de_utf8(caption)));
        m->setObjectName(QString::fromLatin1(nom));
        registre_.afegir(nom, m);
        accions_[{nom, -1}] = m->menuAction();
        return m;
    };
    // The built-in captions (their spelling kept); the activation step lays the keyed texts on them.
    mn_opcions_ = principal("mn_opcions", "Opcions");
    afegir(mn_opcions_, "mn_inici", -1, "Inici");
    QMenu* mn_d = submenu(mn_opcions_, "mn_d", -1, "Fitxers");
    const char* disc[] = {"Nou", "Obrir", "Desar", "Recuperar ", "Crear Drecera"};
    for (int i = 0; i < 5; ++i)
        afegir(mn_d, "mn_disc", i, disc[i]);
    afegir(mn_opcions_, "mn_FITXERS", -1, "Planificar");
    afegir(mn_opcions_, "mn_engegar", -1, "Engegar")->setShortcut(QKeySequence(Qt::Key_F5));
    QMenu* mn_inf = submenu(mn_opcions_, "mn_inf", -1, "Informe");
    afegir(mn_inf, "mn_informe", 0, "Veure Infome");
    afegir(mn_inf, "mn_informe", 1, "Mostrar informe automàticament")->setCheckable(true);
    afegir(mn_opcions_, "mn_FI", -1, "Sortir");

    mn_conf_ = principal("mn_conf", "Configurar");
    afegir(mn_conf_, "mn_menu_cfg", -1, "Activar Confingurar Menu")->setCheckable(true);
    const char* mrx[] = {"Calibrar Sistema WebCam", "Imatge WebCam", " Morix"};
    for (int i = 0; i < 3; ++i)
        afegir(mn_conf_, "mn_mrx", i, mrx[i])->setVisible(i == 0);
    afegir(mn_conf_, "mn_rfid", -1, "Configurar RFID");
    QMenu* mn_vel = submenu(mn_conf_, "mn_vel", -1, "Velocitat");
    const char* vel[] = {"+ Ràpid", "= Actual", "- Ràpid", "Incial 100"};
    for (int i = 0; i < 4; ++i)
        afegir(mn_vel, "mn_velocitat", i, vel[i]);
    QMenu* mn_rec_s = submenu(mn_conf_, "mn_rec_s", 0, "Recononeixement de sons");
    const char* nafuro[] = {"Recuperar patrons", "Crear Patrons", "Millorar Patrons", "Salvar Patrons",
                            "Control del Volum"};
    for (int i = 0; i < 5; ++i)
        afegir(mn_rec_s, "mn_nafuro", i, nafuro[i])->setEnabled(i == 0);
    afegir(mn_conf_, "mn_xarxa", 0, "Xarxa");

    mn_id_ = principal("mn_id", "Idioma");
    const char* idiomes[] = {"Català", "Español", "Galego"};
    for (int i = 0; i < 3; ++i)
        afegir(mn_id_, "mn_idioma", i, idiomes[i])->setCheckable(true);

    mn_Ajuda_ = principal("mn_Ajuda", "Ajuda");
    afegir(mn_Ajuda_, "Ajuda", -1, "Index")->setShortcut(QKeySequence(Qt::Key_F1));
    afegir(mn_Ajuda_, "Quant_a", -1, "Quant a..");

    // The edit popup is opened by a right click on the general menu, never from the bar.
    mn_medit_ = new QMenu(cp1252::a_qstring(cp1252::de_utf8("Editar Menú")), &finestra_);
    mn_medit_->setObjectName(QStringLiteral("mn_medit"));
    registre_.afegir("mn_medit", mn_medit_);
    accions_[{"mn_medit", -1}] = mn_medit_->menuAction();
    afegir(mn_medit_, "mn_m_edit", 0, "Afegir");
    QMenu* editar = submenu(mn_medit_, "mn_m_edit", 1, "Editar");
    afegir(editar, "mn_m_edit_e", 0, "Imatge");
    afegir(editar, "mn_m_edit_e", 1, "Execici");
    const char* edit[] = {"Eliminar", "Copiar", "Enganxar", "Cancelar"};
    for (int i = 2; i < 6; ++i)
        afegir(mn_medit_, "mn_m_edit", i, edit[i - 2])->setEnabled(i != 4);
}

QMenu* MenusForm1::submenu(QMenu* pare, const char* nom, int index, const char* caption)
{
    QMenu* m = pare->addMenu(cp1252::a_qstring(cp1252::de_utf8(caption)));
    m->setObjectName(QString::fromLatin1(nom));
    registre_.afegir(nom, index, m);
    accions_[{nom, index}] = m->menuAction();
    return m;
}

QAction* MenusForm1::afegir(QMenu* menu, const char* nom, int index, const char* caption)
{
    auto* a = new QAction(cp1252::a_qstring(cp1252::de_utf8(caption)), &finestra_);
    a->setObjectName(QString::fromLatin1(nom));
    menu->addAction(a);
    registre_.afegir(nom, index, a);
    accions_[{nom, index}] = a;
    return a;
}

QAction* MenusForm1::accio(const std::string& nom, int index) const
{
    const auto it = accions_.find({nom, index});
    return it == accions_.end() ? nullptr : it->second;
}

void MenusForm1::mostrar_menus(bool visibles)
{
    for (QMenu* m : {mn_opcions_, mn_Ajuda_, mn_id_, mn_conf_})
        m->menuAction()->setVisible(visibles);
}

bool MenusForm1::menus_visibles() const { return mn_opcions_->menuAction()->isVisible(); }
