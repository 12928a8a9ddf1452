#pragma once
// The slide shows' LibreOffice profiles, kept between runs in the user's cache folder: a new profile costs
// LibreOffice its first start (seconds, and far more on a busy machine), a kept one starts the show at once.
// Each running copy of the program takes a set of its own, the first free one (a lock file per set, held while the
// copy runs), so that two copies never share a profile: LibreOffice would hand the second copy's show to the
// first copy's running show. Within a set each show running at once has its own profile (0, 1, ...).
#include <QString>

#include <memory>

class QLockFile;

class PerfilsPresentacions {
public:
    // The first free set (0, 1, ...) under carpeta, made when missing and locked until this object goes or the
    // process ends (a set left locked by a copy that died is free again).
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
