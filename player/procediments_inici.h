#pragma once
// The main window's procedures the start window hands over to: the main window's menu actions implement them.

class ProcedimentsInici {
public:
    virtual ~ProcedimentsInici() = default;
    virtual void mn_engegar_Click() = 0;
    virtual void menu_engegar(int n) = 0;
    virtual void mn_idioma_Click(int index) = 0;
    // The editor, modally.
    virtual void planificar() = 0;
};
