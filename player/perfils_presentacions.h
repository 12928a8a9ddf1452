#pragma once
// The slide shows' LibreOffice profiles, kept between runs in the user's cache folder: a new profile costs
// LibreOffice its first start (seconds, and far more on a busy machine), a kept one starts the show at once.
// Each running copy of the program takes a set of its own, the first free one (a lock file per set, held while the
// copy runs), so that two copies never share a profile: LibreOffice would hand the second copy's show to the
// first copy's running show. Within a set each show running at once has its own profile (0, 1, ...).
// A copy ended by force (SIGKILL, a crash) leaves its show's LibreOffice running on its set, and the copy that takes
// the set next would hand its first show to it: that LibreOffice opens the show in its editor, full screen, menus and
// all, and never presents it. The set's taker ends what was left on it first, and leaves a set whose LibreOffice
// cannot be ended for the next one.
#include <QString>

#include <cstdint>
#include <memory>

class QLockFile;

class PerfilsPresentacions {
public:
    // The first free set (0, 1, ...) under carpeta, made when missing and locked until this object goes or the
    // process ends (a set left locked by a copy that died is free again), with no LibreOffice left running on it.
    explicit PerfilsPresentacions(const QString& carpeta);
    ~PerfilsPresentacions();
    PerfilsPresentacions(const PerfilsPresentacions&) = delete;
    PerfilsPresentacions& operator=(const PerfilsPresentacions&) = delete;

    // The set's folder; empty when none could be taken (the folder cannot be made, or every set is in use).
    QString cami() const { return cami_; }

    // Sets under one folder: more copies of the program at once than this take no set (their shows then use a
    // profile that lasts one run).
    static constexpr int maxim_jocs = 16;

private:
    std::unique_ptr<QLockFile> bloqueig_;
    QString cami_;
};

// The user's cache folder for the shows' profiles; empty when the system gives none.
QString carpeta_perfils_usuari();

// The argument that gives LibreOffice the profile folder `perfil`.
QString argument_perfil(const QString& perfil);

namespace programes {
struct ProcesSistema;
}
// Whether the process is a show's LibreOffice on a profile of the set `joc` (a folder): a process of the user `uid`
// (as its real and effective user) one of whose arguments gives a profile of the set, exactly as a show is started.
bool mostra_del_joc(const programes::ProcesSistema& p, const QString& joc, uint32_t uid);
