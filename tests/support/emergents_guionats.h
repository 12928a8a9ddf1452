#pragma once
// The editor's popups, input box and media chooser for tests: each answers from its own queue (nothing chosen,
// cancelled, "" when the queue is empty) and every call is recorded.
#include "editor/emergents.h"

#include <QAction>
#include <QMenu>

#include <deque>
#include <map>
#include <string>
#include <vector>

class EmergentsGuionats : public EmergentsEditor {
public:
    struct CridaEntrada {
        QString text, titol, defecte;
    };
    struct CridaFitxer {
        std::string entrada, caption;
    };

    // Picks the entry named by the next answer (an action's objectName, searched in submenus too); "" or an empty
    // queue chooses nothing. The entries' enabled states are kept as the popup showed them.
    QAction* menu(QMenu& m, QPoint) override
    {
        menus.push_back(m.objectName().toStdString());
        std::map<std::string, bool> estat;
        for (QAction* a : m.actions())
            if (!a->objectName().isEmpty())
                estat[a->objectName().toStdString()] = a->isEnabled() && a->isVisible();
        estats.push_back(estat);
        if (respostes_menu.empty())
            return nullptr;
        const std::string nom = respostes_menu.front();
        respostes_menu.pop_front();
        return buscar(m, nom);
    }
    std::optional<QString> entrada(QWidget*, const QString& text, const QString& titol, const QString& defecte,
                                   QPoint) override
    {
        entrades.push_back({text, titol, defecte});
        std::optional<QString> r;
        if (!respostes_entrada.empty()) {
            r.swap(respostes_entrada.front());
            respostes_entrada.pop_front();
        }
        return r;
    }
    std::string triar_fitxer(Model&, const Serveis&, mci::Mci&, std::string_view entrada, QWidget*,
                             std::string_view caption) override
    {
        fitxers.push_back({std::string(entrada), std::string(caption)});
        if (respostes_fitxer.empty())
            return {};
        auto r = respostes_fitxer.front();
        respostes_fitxer.pop_front();
        return r;
    }

    std::deque<std::string> respostes_menu;
    std::deque<std::optional<QString>> respostes_entrada;
    std::deque<std::string> respostes_fitxer;

    std::vector<std::string> menus;
    std::vector<std::map<std::string, bool>> estats;
    std::vector<CridaEntrada> entrades;
    std::vector<CridaFitxer> fitxers;

private:
    static QAction* buscar(QMenu& m, const std::string& nom)
    {
        for (QAction* a : m.actions()) {
            if (a->objectName().toStdString() == nom)
                return a;
            if (QMenu* s = a->menu())
                if (QAction* t = buscar(*s, nom))
                    return t;
        }
        return nullptr;
    }
};
