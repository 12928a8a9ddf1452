// The environment every test starts with, set before main runs: the offscreen platform, the FFmpeg media
// back-end, and where the deliverables and the sources lie. A value already set by the caller wins.
// Each test process also gets a settings folder of its own: Qt's dialogs keep their history in a shared settings
// file, and parallel tests would otherwise read each other's last folder and lock each other out. It goes with
// the process: a machine that runs the tests every day would gather thousands. A process that only lists its
// tests (CTest's discovery, at each build) runs none and gets none. A test's own child process gets its folder
// inside its parent's, which takes it along: such a child may end in the middle of a test, as its test asks.
// LibreOffice leaves its pipe in /tmp however it is ended, named after its profile, and each test's profile is
// another: the pipes made while a test process ran that nothing listens on any more go with it too.
// Every test also gets the process back as it found it: the current folder and the environment variables a
// test or its fixture changed are restored when it ends, so that a test binary run whole behaves as its tests
// run one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <set>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

std::map<std::string, std::string> variables()
{
    std::map<std::string, std::string> v;
    for (char** e = environ; e && *e; ++e) {
        const char* igual = std::strchr(*e, '=');
        if (igual)
            v.emplace(std::string(*e, static_cast<std::size_t>(igual - *e)), std::string(igual + 1));
    }
    return v;
}

class Restaurador : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        variables_ = variables();
        char buf[8192];
        carpeta_ = getcwd(buf, sizeof buf) ? buf : "";
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const auto ara = variables();
        for (const auto& [nom, valor] : ara)
            if (!variables_.count(nom))
                unsetenv(nom.c_str());
        for (const auto& [nom, valor] : variables_) {
            auto it = ara.find(nom);
            if (it == ara.end() || it->second != valor)
                setenv(nom.c_str(), valor.c_str(), 1);
        }
        if (!carpeta_.empty() && chdir(carpeta_.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << carpeta_;
    }
    std::map<std::string, std::string> variables_;
    std::string carpeta_;
};

// The paths of the Unix sockets some process of this network namespace has bound: a socket file none names is
// left from a process gone.
std::set<std::string> socols_vius()
{
    std::set<std::string> r;
    std::ifstream net("/proc/net/unix");
    std::string linia;
    while (std::getline(net, linia)) {
        const std::size_t espai = linia.rfind(' ');
        if (espai != std::string::npos && linia.compare(espai + 1, 1, "/") == 0)
            r.insert(linia.substr(espai + 1));
    }
    return r;
}

bool mateix_espai_de_xarxa_que_el_sistema()
{
    std::error_code e1, e2;
    const auto meu = std::filesystem::read_symlink("/proc/self/ns/net", e1);
    const auto sistema = std::filesystem::read_symlink("/proc/1/ns/net", e2);
    return e1 || e2 || meu == sistema;
}

void treure_canonades_office(std::time_t des_de)
{
    // Sockets bound in another network namespace are not listed in this one's.
    if (!mateix_espai_de_xarxa_que_el_sistema())
        return;
    const std::set<std::string> vius = socols_vius();
    const std::string inici = "OSL_PIPE_" + std::to_string(getuid()) + "_";
    std::error_code e;
    for (const auto& entrada : std::filesystem::directory_iterator("/tmp", e)) {
        const std::string cami = entrada.path().string();
        struct stat st {};
        if (entrada.path().filename().string().rfind(inici, 0) == 0 && ::lstat(cami.c_str(), &st) == 0 &&
            S_ISSOCK(st.st_mode) && st.st_uid == getuid() && st.st_mtime >= des_de && !vius.count(cami))
            ::unlink(cami.c_str());
    }
}

class CarpetaDelProces : public ::testing::Environment {
public:
    explicit CarpetaDelProces(std::string carpeta) : carpeta_(std::move(carpeta)), inici_(std::time(nullptr)) {}
    void TearDown() override
    {
        std::error_code e;
        std::filesystem::remove_all(carpeta_, e);
        treure_canonades_office(inici_);
    }

private:
    std::string carpeta_;
    std::time_t inici_;
};

bool nomes_llista()
{
    std::ifstream f("/proc/self/cmdline", std::ios::binary);
    const std::string linia{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    for (std::size_t i = 0; i < linia.size();) {
        const std::size_t fi = std::min(linia.find('\0', i), linia.size());
        const std::string arg = linia.substr(i, fi - i);
        if (arg == "--gtest_list_tests" || arg.rfind("--gtest_list_tests=", 0) == 0)
            return true;
        i = fi + 1;
    }
    return false;
}

struct Entorn {
    Entorn()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("QT_MEDIA_BACKEND", "ffmpeg", 0);
        setenv("QUIBOLET_BIN", QUIBOLET_BIN_DIR, 0);
        setenv("QUIBOLET_SRC", QUIBOLET_SRC_DIR, 0);
        const char* pare = std::getenv("QUIBOLET_CONFIG_PROVA");
        std::error_code e;
        const std::string lloc = pare && std::filesystem::is_directory(pare, e) ? pare : "/tmp";
        std::string plantilla = lloc + "/quibolet-config-XXXXXX";
        if (!nomes_llista() && mkdtemp(plantilla.data())) {
            setenv("XDG_CONFIG_HOME", plantilla.c_str(), 1);
            setenv("QUIBOLET_CONFIG_PROVA", plantilla.c_str(), 1);
            // Removed once every test has run: the test binaries end without the static teardown.
            ::testing::AddGlobalTestEnvironment(new CarpetaDelProces(plantilla));
        }
        ::testing::UnitTest::GetInstance()->listeners().Append(new Restaurador);
    }
} entorn;

} // namespace
