// Joysticks through SDL2's virtual sticks, read as any other stick, and the [Joystick] table from real
// settings files.
#include "core/model.h"
#include "devices/joystick.h"
#include "devices/serveis_dispositius.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Virtual sticks (two axes, four buttons) attached for one test and detached after it.
class Sticks {
public:
    ~Sticks()
    {
        for (SDL_Joystick* j : oberts_)
            SDL_JoystickClose(j);
        for (int k = SDL_NumJoysticks() - 1; k >= 0; --k)
            if (SDL_JoystickIsVirtual(k))
                SDL_JoystickDetachVirtual(k);
    }
    SDL_Joystick* afegir()
    {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_NE(j, nullptr) << SDL_GetError();
        oberts_.push_back(j);
        return j;
    }
    static void posar(SDL_Joystick* j, int16_t x, int16_t y, std::vector<int> botons)
    {
        SDL_JoystickSetVirtualAxis(j, 0, x);
        SDL_JoystickSetVirtualAxis(j, 1, y);
        for (int b = 0; b < 4; ++b)
            SDL_JoystickSetVirtualButton(j, b, SDL_RELEASED);
        for (int b : botons)
            SDL_JoystickSetVirtualButton(j, b - 1, SDL_PRESSED);
    }

private:
    std::vector<SDL_Joystick*> oberts_;
};

// The joysticks with the model's registration state and the connections' table.
struct Joys {
    EstatConnexions con;
    EstatDispositius d;
    JoysticksSdl js{con, d};
    // The exercise reset's registration: sticks 1..4 in turn, stopping at the first that does not answer.
    void registrar_tots()
    {
        for (int k = 1; k <= 4; ++k)
            if (!js.joystick_registrar(k))
                break;
    }
    std::string estat(int n, const std::string& taula)
    {
        con.taula_joystick = {taula};
        return js.joystick_estat(n);
    }
};

} // namespace

TEST(Joystick, DirectionsAndButtonsOfAVirtualStick)
{
    Joys joys;
    ASSERT_TRUE(joys.js.iniciat()) << SDL_GetError();
    Sticks sticks;
    SDL_Joystick* j = sticks.afegir();
    EstatDispositius& d = joys.d;
    joys.registrar_tots(); // at rest: SDL's 0 is mid-scale 32768
    ASSERT_EQ(d.n_joysticks, 1);
    EXPECT_EQ(d.sensibilitat_joystick[0], 3);

    const std::string sense_remap = "1234";
    struct Cas {
        int16_t x, y;
        std::vector<int> botons;
        const char* esperat;
    } casos[] = {
        {0, 0, {}, ""},
        {32767, 0, {2}, "D2"},
        {-32768, 32767, {1, 3}, "ER13"},
        {0, -32768, {4}, "A4"},
        {9830, -9830, {}, ""},        // inside 30 % of the rest value
        {9831, -9831, {}, "DA"},      // 42599 and 22937: just past it
        {0, 0, {1, 2, 3, 4}, "1234"},
    };
    for (const Cas& c : casos) {
        Sticks::posar(j, c.x, c.y, c.botons);
        EXPECT_EQ(joys.estat(1, sense_remap), c.esperat) << c.x << "," << c.y;
    }
    EXPECT_EQ(joys.estat(2, sense_remap), ""); // not registered
    EXPECT_EQ(joys.estat(0, sense_remap), "");

    // The [Joystick] example: button 3 acts as 1, button 1 as 2, down acts as up.
    Sticks::posar(j, 0, 32767, {1, 2, 3});
    EXPECT_EQ(joys.estat(1, "#003=1#001=2#00R=A#"), "A221");
}

TEST(Joystick, TwoSticksRegisterAndTheThirdStopsTheRegistration)
{
    Joys joys;
    ASSERT_TRUE(joys.js.iniciat());
    Sticks sticks;
    sticks.afegir();
    SDL_Joystick* segon = sticks.afegir();
    EstatDispositius& d = joys.d;
    joys.registrar_tots();
    EXPECT_EQ(d.n_joysticks, 2);
    Sticks::posar(segon, -32768, 0, {2});
    EXPECT_EQ(joys.estat(2, "1234"), "E2");
    EXPECT_EQ(joys.estat(1, "1234"), "");
    EXPECT_EQ(joys.estat(3, "1234"), "");
}

TEST(Joystick, NoStickRegistersNothingAndADetachedStickGoesQuiet)
{
    Joys joys;
    EstatDispositius& d = joys.d;
    joys.registrar_tots();
    EXPECT_EQ(d.n_joysticks, 0);
    EXPECT_EQ(joys.estat(1, "1234"), "");

    Sticks sticks;
    SDL_Joystick* j = sticks.afegir();
    joys.registrar_tots();
    ASSERT_EQ(d.n_joysticks, 1);
    Sticks::posar(j, 32767, 0, {1});
    EXPECT_EQ(joys.estat(1, "1234"), "D1");
    SDL_JoystickDetachVirtual(0);
    EXPECT_EQ(joys.estat(1, "1234"), "");
}

TEST(Joystick, TheTextAndTheRemapAsValues)
{
    const PosicioJoystick centre{32767, 32767, 0, 0};
    EXPECT_EQ(joystick_text(centre, 3, {42598, 32767, 0, 0}), "D");
    EXPECT_EQ(joystick_text(centre, 3, {42597, 32767, 0, 0}), "");
    EXPECT_EQ(joystick_text(centre, 3, {22936, 32767, 0, 0}), "E");
    EXPECT_EQ(joystick_text(centre, 3, {22937, 32767, 0, 0}), "");
    EXPECT_EQ(joystick_text(centre, 3, {32767, 32767, 0, 0x201}), "110"); // buttons 1 and 10
    // A character 0 (from button 10) is the only one the no-section table changes.
    EXPECT_EQ(joystick_remapar("110", "#000=1#000=2#000=3#000=4#"), "111");
    EXPECT_EQ(joystick_remapar("D2", "1234"), "D2");
    EXPECT_EQ(joystick_remapar("13", "#003=1#003=2#001=XY#"), "XY1"); // the first entry wins
    EXPECT_EQ(joystick_remapar("1", "#001=Z"), "Z");                    // no closing "#"
}

TEST(Joystick, TheRemapTableFromRealSettingsFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string fitxer = dir.path().toStdString() + "/quibolet.INI";
    struct Cas {
        const char* nom;
        const char* contingut; // nullptr: no file
        int16_t num;
        std::vector<std::string> taula;
    } casos[] = {
        {"no file", nullptr, 4, {"1234", "1", "2", "3", "4"}},
        {"no section", "[inici]\nidioma=catala\n", 4, {"#000=1#000=2#000=3#000=4#", "", "", "", ""}},
        {"the example", "[Joystick]\nnum_joy_button=2\n1=3\n2=1\nUP=R\n", 2, {"#003=1#001=2#00R=A#", "3", "1"}},
        {"no buttons", "[joystick]\nNUM_JOY_BUTTON=0\nLEFT=4\nRIGHT= 2 \n", 0, {"#004=D#002=E#"}},
        {"no buttons nor directions", "[Joystick]\nnum_joy_button=0\n", 0, {""}},
        {"a long value", "[Joystick]\nnum_joy_button=1\n1=12345\nDOWN=ABCD\n", 1, {"#345=1#BCD=R#", "12345"}},
        {"a duplicate code", "[Joystick]\nnum_joy_button=2\n1=5\n2=5\nUP=5\n", 2, {"#005=1#005=2#005=A#", "5", "5"}},
        {"a negative count", "[Joystick]\nnum_joy_button=-3\nUP=1\n", 0, {"#001=A#"}},
        {"a count too big for the type", "[Joystick]\nnum_joy_button=99999\n1=7\n", 4,
         {"#007=1#000=2#000=3#000=4#", "7", "", "", ""}},
        {"an empty count keeps 4", "[Joystick]\nnum_joy_button=\n4=9\n", 4,
         {"#000=1#000=2#000=3#009=4#", "", "", "", "9"}},
    };
    for (const Cas& c : casos) {
        QFile::remove(QString::fromStdString(fitxer));
        if (c.contingut) {
            // Written in another letter case than it is asked for.
            QFile f(dir.filePath(QStringLiteral("Quibolet.ini")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.contingut);
        } else {
            QFile::remove(dir.filePath(QStringLiteral("Quibolet.ini")));
        }
        EstatConnexions con; // the load step's defaults
        joystick_configuracio(fitxer, con.num_joy_button, con.taula_joystick);
        EXPECT_EQ(con.num_joy_button, c.num) << c.nom;
        EXPECT_EQ(con.taula_joystick, c.taula) << c.nom;
    }
}

TEST(Joystick, TheServiceReadsTheProgramFoldersSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("QUIBOLET_CARPETA", dir.path().toUtf8());
    QFile f(dir.filePath(QStringLiteral("quibolet.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Joystick]\r\nnum_joy_button=2\r\n1=3\r\n2=1\r\nUP=R\r\n");
    f.close();
    Joys joys;
    joys.js.joystick_configuracio();
    qunsetenv("QUIBOLET_CARPETA");
    EXPECT_EQ(joys.con.num_joy_button, 2);
    EXPECT_EQ(joys.con.taula_joystick, (std::vector<std::string>{"#003=1#001=2#00R=A#", "3", "1"}));
}
