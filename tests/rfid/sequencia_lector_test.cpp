// The reader window's automatic sequence and its card steps against the simulated reader and its card.
#include "banc_finestra_lector.h"
#include "support/espera_carrega.h"

#include <optional>
#include <set>

namespace {

// ---------------------------------------------------------------- card steps on the simulated card

TEST_F(FinestraLectorTest, PassosDeTargeta)
{
    frmKRD13Mv2& f = obrir_com();
    EXPECT_EQ(f.sequencia().LoginBloque(), 0);
    // A frame is 2, the command, the data length, the data, the checksum and 3. The checksum is
    // the sum of command, length and data: 21 + 03 + 08 + 00 + 00 = 2C.
    EXPECT_EQ(sim.ordres.back(), bytes({2, 0x21, 3, 0x08, 0x00, 0x00, 0x2C, 3}));
    f.optKeyB->setChecked(true);
    EXPECT_EQ(f.sequencia().LoginBloque(), 0);
    // Only the three data bytes are compared: block 8, then 1 for key B where key A had 0, then
    // key number 0.
    EXPECT_EQ(sim.ordres.back().substr(3, 3), bytes({0x08, 0x01, 0x00}));

    f.cmdClear_Click();
    EXPECT_EQ(f.sequencia().LeeBloque(), 0);
    std::string bloc9;
    for (int i = 0; i < 16; ++i)
        bloc9 += static_cast<char>(9 * 16 + i);
    EXPECT_EQ(linies_des_de(0).front(), "Read Block");
    // The expected text is turned into cp1252 because the log lines hold that encoding. The
    // simulated block 9 holds 90 to 9F.
    EXPECT_TRUE(te_linia(cp1252::de_utf8("Datos leídos: ") + " 90 91 92 93 94 95 96 97 98 99 9A 9B 9C 9D 9E 9F"));

    f.txtNumBlockWrite->setText(QStringLiteral("&H0A"));
    f.txtDataWrite->setText(QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    EXPECT_EQ(f.sequencia().EscribeBloque(), 0);
    EXPECT_TRUE(te_linia("Write Block[&H0A,&H00112233445566778899AABBCCDDEEFF]"));
    EXPECT_TRUE(te_linia("AnsWrite"));
    // The simulated card's memory is read directly, so the test does not rest on the log alone.
    EXPECT_EQ(std::string(sim.blocs[10].data(), 16),
              bytes({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}));
    EXPECT_EQ(f.sequencia().EscribeLeeBloque(), 0);
    EXPECT_TRUE(te_linia("Write-Read Block[&H0A, &H00112233445566778899AABBCCDDEEFF"));
    EXPECT_TRUE(te_linia("AnsWriteRead: OK"));
    // This text has 31 digits, one short of a block. The step returns 2, its code for input
    // refused before sending, where 1 means that the reader failed or refused.
    f.txtDataWrite->setText(QStringLiteral("00112233445566778899AABBCCDDEEF"));
    EXPECT_EQ(f.sequencia().EscribeBloque(), 2);
    EXPECT_EQ(linies().back(), "Datos para Write Incorrectos.");

    // A value block: increment in place, then decrement into another block.
    for (std::size_t i = 0; i < 16; ++i)
        sim.blocs[8][i] = 0;
    // The value is stored least significant byte first, so setting byte 0 alone makes the block
    // hold 10.
    sim.blocs[8][0] = 10;
    f.txtIncrValue->setText(QStringLiteral("00000105"));
    EXPECT_EQ(f.sequencia().IncrementaBloque(), 0);
    // Source and destination are the same block, so the destination is left out and the length is
    // 5. The value 00000105 travels as 05 01 00 00.
    EXPECT_EQ(sim.ordres.back().substr(2, 6), bytes({5, 0x08, 0x05, 0x01, 0x00, 0x00}));
    EXPECT_EQ(sim.valor(8), 10u + 0x105u);
    EXPECT_TRUE(te_linia("Increment Block[&H08 + 00000105->&H08]"));
    EXPECT_TRUE(te_linia("Increment OK"));
    f.txtBlocDes->setText(QStringLiteral("&H09"));
    f.txtIncrValue->setText(QStringLiteral("00000003"));
    EXPECT_EQ(f.sequencia().DecrementaBloque(), 0);
    // Now the destination differs, so it is added as 09 and the length grows to 6. Block 8 holds
    // 10 + 261 = 271, and block 9 must receive 268.
    EXPECT_EQ(sim.ordres.back().substr(2, 7), bytes({6, 0x08, 0x03, 0x00, 0x00, 0x00, 0x09}));
    EXPECT_EQ(sim.valor(9), 10u + 0x105u - 3u);
    EXPECT_TRUE(te_linia("Decrement OK"));
    // The simulated reader now answers that it does not support the command. The frame was sent,
    // so the step returns 1 and not 2.
    sim.estat_valor = 2;
    EXPECT_EQ(f.sequencia().IncrementaBloque(), 1);
    EXPECT_EQ(linies().back(), "Comando Increment no admitido");
    sim.estat_valor = 0;

    // Bad values and numbers are refused before anything is sent.
    const std::size_t enviades = sim.ordres.size();
    f.txtIncrValue->setText(QStringLiteral("0000000a"));
    EXPECT_EQ(f.sequencia().IncrementaBloque(), 2);
    f.txtIncrValue->setText(QStringLiteral("1"));
    EXPECT_EQ(f.sequencia().DecrementaBloque(), 2);
    EXPECT_EQ(linies().back(), "Datos para Incremento/Decremento Incorrectos.");
    f.txtIncrValue->setText(QStringLiteral("00000001"));
    f.txtBlocOri->setText(QStringLiteral("999"));
    EXPECT_EQ(f.sequencia().IncrementaBloque(), 2);
    f.txtNumBlockRead->setText(QStringLiteral("999"));
    EXPECT_EQ(f.sequencia().LeeBloque(), 2);
    // An unchanged count of frames shows that none of the four refused steps reached the reader.
    EXPECT_EQ(sim.ordres.size(), enviades);

    EXPECT_EQ(f.sequencia().BackupBloque(), 0);
    EXPECT_TRUE(te_linia("BackUp[&H01-->&H01]"));
    EXPECT_TRUE(te_linia("BackUp Ok"));
    f.txtRestoreDes->setText(QStringLiteral("&H0B"));
    EXPECT_EQ(f.sequencia().RestoreBloque(), 0);
    // 0F 01 00 00 is 10F hex, or 271: the value that the increment left in block 8, least
    // significant byte first.
    EXPECT_EQ(std::string(sim.blocs[11].data(), 4), bytes({0x0F, 0x01, 0, 0}));
    EXPECT_TRUE(te_linia("AnsRestore: OK"));
    EXPECT_EQ(f.sequencia().BackupLeeBloque(), 0);
    EXPECT_TRUE(te_linia("AnsBackUpRead: OK"));
    EXPECT_EQ(f.sequencia().HaltTarjeta(), 0);
    EXPECT_EQ(linies().back(), "AnsHalt: OK");

    // A reader that does not answer: the step's error after its wait.
    sim.silenci = true;
    EXPECT_EQ(f.sequencia().HaltTarjeta(), 1);
    EXPECT_EQ(linies().back(), "Error en Halt");
}

TEST_F(FinestraLectorTest, LaClauNoSurtMaiAlRegistre)
{
    // The key has to be in the settings before the window opens, because the window fills its key
    // box from them.
    ajustos.rfid_clau_targeta = "0123456789AB";
    frmKRD13Mv2& f = obrir_com();
    EXPECT_EQ(f.eValKey->text(), QStringLiteral("0123456789AB"));
    f.eNumKey->setText(QStringLiteral("5"));
    f.cWriteKey_Click();
    // The answer to the button arrives later through the event loop, so the line must be waited
    // for before the simulated key store is read.
    ASSERT_TRUE(esperar_linia(">>> AnsWriteKeyE2P: 0x00"));
    EXPECT_EQ(sim.claus[5], bytes({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}));
    // Lower-case digits make the key invalid. The refusal must not show it either, and its first
    // ten digits are those of the valid key, so one search below covers both.
    f.eValKey->setText(QStringLiteral("0123456789ab"));
    EXPECT_EQ(f.sequencia().EscribeKey(), 2);
    EXPECT_EQ(linies().back(), cp1252::de_utf8("La Key0 especificada no es válida."));
    // Both forms are searched for: the key as typed, and the spaced bytes that a logged frame
    // would show.
    for (const std::string& l : linies()) {
        EXPECT_EQ(l.find("0123456789"), std::string::npos) << l;
        EXPECT_EQ(l.find("01 23 45"), std::string::npos) << l;
    }
}

// ---------------------------------------------------------------- the automatic sequence

// A number box that holds no byte refuses its step in the automatic run, and the log says which and why.
TEST_F(FinestraLectorTest, UnNumeroQueNoEsUnByteAturaElPasIHoDiu)
{
    frmKRD13Mv2& f = obrir_com();
    struct Cas {
        QCheckBox* casella; // ticked for the case; Login and ReadBlock are ticked from the start
        QLineEdit* caixa;
        const char* text;
        uint8_t op; // never sent
        const char* linia;
    };
    // The source and destination boxes of the increment are both tried, since either one must stop
    // the step. Login and Read Block start ticked, so their cases only change the number.
    const Cas casos[] = {
        {f.chkIncDec, f.txtBlocOri, "300", 0x24, "Increment: número fuera de 0..255: 300"},
        {f.chkIncDec, f.txtBlocDes, "256", 0x24, "Increment: número fuera de 0..255: 256"},
        {f.chkBackup, f.txtNumBlockBackupDesti, "999", 0x26, "BackUp: número fuera de 0..255: 999"},
        {f.chkReadBlock, f.txtNumBlockRead, "999", 0x22, "Read Block: número fuera de 0..255: 999"},
        {f.chkLogin, f.txtNumKey, "-1", 0x21, "Login: número fuera de 0..255: -1"},
    };
    for (const Cas& c : casos) {
        // Text and tick are put back at the end of each round. Without that, a wrong number left
        // behind would refuse a step in the next case too.
        const QString abans = c.caixa->text();
        const bool marcada = c.casella->isChecked();
        // On its box: the control may be wider than its box and caption.
        const QPoint caixeta(8, c.casella->height() / 2);
        // A click toggles the box, so one that is already ticked must be left alone.
        if (!marcada)
            QTest::mouseClick(c.casella, Qt::LeftButton, {}, caixeta);
        ASSERT_TRUE(c.casella->isChecked());
        c.caixa->selectAll();
        QTest::keyClicks(c.caixa, QString::fromLatin1(c.text));
        // This makes sure that the box took every key. A text cut short by the control would test
        // another number.
        ASSERT_EQ(c.caixa->text(), QString::fromLatin1(c.text));
        // The log is emptied so that the line looked for below can only come from this case.
        QTest::mouseClick(f.cmdClear, Qt::LeftButton);
        std::size_t des_de = 0;
        una_targeta_i_aturar(des_de);
        // The click returns only when the sequence has ended. The card and the Stop come from the
        // script set up just before, which runs inside the sequence's waits.
        QTest::mouseClick(f.cmdStart, Qt::LeftButton);
        EXPECT_FALSE(f.sequencia_en_marxa()) << c.linia;
        EXPECT_TRUE(te_linia(cp1252::de_utf8(c.linia))) << c.linia;
        // Zero means that the card wait was never reached. The loop below would then prove nothing
        // about the card steps.
        ASSERT_GT(des_de, 0u) << c.linia;
        // The command is the second byte of each frame. Frames sent before the card was put down
        // are left out.
        for (std::size_t i = des_de; i < sim.ordres.size(); ++i)
            EXPECT_NE(static_cast<uint8_t>(sim.ordres[i][1]), c.op) << c.linia;
        c.caixa->setText(abans);
        if (!marcada)
            QTest::mouseClick(c.casella, Qt::LeftButton, {}, caixeta);
    }
}

TEST_F(FinestraLectorTest, SequenciaAmbUnaTargeta)
{
    frmKRD13Mv2& f = obrir_com();
    // This box adds a step that is meant for one card only. The test later checks that the
    // sequence has cleared it.
    f.chkWriteKeyE2P->setChecked(true);
    f.chkLedGreen->setChecked(true);
    // A 7-byte UID with its ATQA.
    sim.uid = bytes({0x04, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
    sim.marca = 0xA4;
    f.cmdClear_Click();
    std::size_t abans = 0, despres = 0;
    bool en_marxa = false, start_actiu = true, clau_marcada = true;
    std::size_t frames_reentrada = 0;
    // The script is called again and again until it returns true. The test on abans makes the
    // first branch run once, so the card is put down a single time, and the second waiting line
    // shows that the first card's cycle is complete.
    guio([&] {
        if (compte(esperant) == 1 && abans == 0) {
            en_marxa = f.sequencia_en_marxa();
            start_actiu = f.cmdStart->isEnabled();
            abans = sim.ordres.size();
            sim.posar_targeta();
        } else if (compte(esperant) == 2) {
            // The count is taken before Start and Stop are pressed, so the frames from abans up to
            // despres are exactly those of one card cycle.
            despres = sim.ordres.size();
            clau_marcada = f.chkWriteKeyE2P->isChecked();
            // Start again while it runs: refused (no second TestLink).
            f.cmdStart_Click();
            frames_reentrada = sim.ordres.size() - despres;
            // Stop while waiting for a card.
            f.cmdStop_Click();
            return true;
        }
        return false;
    });
    // Were Stop not heard, the card wait would never end: the window's close, long after, ends it as a guard.
    bool rescatada = false;
    QTimer::singleShot(prova::espera_ms(30000), &f, [&] {
        rescatada = true;
        f.close();
    });
    // This call lasts as long as the sequence. The script and the guard timer both run inside it,
    // and their captured variables are read only after it returns.
    f.cmdStart_Click();
    ASSERT_FALSE(rescatada) << "Stop did not end the sequence";
    EXPECT_FALSE(f.sequencia_en_marxa());
    EXPECT_TRUE(en_marxa);
    EXPECT_FALSE(start_actiu);
    EXPECT_TRUE(f.cmdStart->isEnabled());
    ASSERT_GT(abans, 0u);
    ASSERT_GT(despres, 0u);
    EXPECT_EQ(frames_reentrada, 0u);

    const auto v = linies();
    // A missing line gives the position past the end, v.size().
    auto pos = [&](const std::string& l) { return std::find(v.begin(), v.end(), l) - v.begin(); };
    const std::vector<std::string> ordre = {"TestNodeLink", ">>> AnsTestLink", "StartUp", ">>> AnsStartUp",
                                            "ReadCFG[&H07]", "ATQA:  44 00", "UID:  04 11 22 33 44 55 66",
                                            "Select", "Select OK", "WriteKeyE2P", "Login", "Read Block",
                                            "Halt", "AnsHalt: OK"};
    for (std::size_t i = 1; i < ordre.size(); ++i)
        EXPECT_LT(pos(ordre[i - 1]), pos(ordre[i])) << ordre[i - 1] << " / " << ordre[i];
    // Together with the strict order above, this proves that every line is present: a missing one
    // would sit at v.size(), and no later line could come after it.
    EXPECT_LT(pos("AnsHalt: OK"), static_cast<std::ptrdiff_t>(v.size()));
    // The key is written on the first card only.
    EXPECT_FALSE(clau_marcada);
    // The UID line shows the card just read, not an older frame.
    EXPECT_TRUE(te_linia(TextoAHex(sim.trama_targeta())));
    // The frames of the cycle: select, the chosen outputs, the key, login, read, halt, then the green pulse.
    std::vector<uint8_t> ops;
    for (std::size_t i = abans; i < despres; ++i)
        ops.push_back(static_cast<uint8_t>(sim.ordres[i][1]));
    const std::vector<uint8_t> esperats = {0x11, 0x06, 0x06, 0x20, 0x21, 0x22, 0x12, 0x06};
    EXPECT_EQ(ops, esperats);
    // Index 7 is the last of the eight frames in the cycle. Its first data byte, 00, selects the
    // green output, and 06 + 02 + 00 + 64 = 6C is the checksum.
    EXPECT_EQ(sim.ordres[abans + 7], bytes({2, 0x06, 2, 0x00, 0x64, 0x6C, 3}));

    // The stop while waiting: no Halt, green then red, the dash line.
    EXPECT_EQ(linies().back(), std::string(61, '-'));
    // The two closing pulses may still be on their way when Start returns, so they are waited for
    // before the frames are indexed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.ordres.size() >= despres + 2; }, prova::espera_ms(2000)));
    EXPECT_EQ(sim.ordres[despres], bytes({2, 0x06, 2, 0x00, 0x64, 0x6C, 3}));
    EXPECT_EQ(sim.ordres[despres + 1], bytes({2, 0x06, 2, 0x01, 0x64, 0x6D, 3}));
}

TEST_F(FinestraLectorTest, SequenciaAmbTargetaNoMifare)
{
    frmKRD13Mv2& f = obrir_com();
    // With this answer to Select the simulated card counts as one that is not MIFARE.
    sim.estat_select = 0;
    std::size_t abans = 0;
    guio([&] {
        if (compte(esperant) == 1 && abans == 0) {
            abans = sim.ordres.size();
            sim.posar_targeta();
        } else if (compte(esperant) == 2) {
            f.cmdStop_Click();
            return true;
        }
        return false;
    });
    // Such a card is halted and reported without any login, and the sequence goes back to waiting,
    // where the script presses Stop.
    f.cmdStart_Click();
    EXPECT_TRUE(te_linia("AnsHalt: OK"));
    EXPECT_TRUE(te_linia("Error: Targeta compatible amb ISO14443-4, no es MIFARE"));
    EXPECT_FALSE(te_linia("Login"));
    // The size is asserted before indexing, because a shorter run would read past the end of the
    // vector.
    ASSERT_GE(sim.ordres.size(), abans + 3);
    std::vector<uint8_t> ops;
    for (std::size_t i = abans; i < abans + 3; ++i)
        ops.push_back(static_cast<uint8_t>(sim.ordres[i][1]));
    // Select, Halt and one output pulse are all that is sent. The pulse is the red one, 01,
    // instead of the green that ends a good cycle.
    EXPECT_EQ(ops, (std::vector<uint8_t>{0x11, 0x12, 0x06}));
    EXPECT_EQ(sim.ordres[abans + 2], bytes({2, 0x06, 2, 0x01, 0x64, 0x6D, 3}));
}

TEST_F(FinestraLectorTest, SequenciaAmbElLectorMut)
{
    struct Cas {
        // These are the commands that the simulated reader leaves unanswered. The last case has
        // none: there the reader answers, but its configuration byte 7 is refused.
        std::set<uint8_t> muts;
        uint8_t cfg7;
        std::vector<std::string> final;
        std::string caixa;
    };
    const std::string guions(61, '-');
    const std::string error_inici = "Se ha producido un error de Inicialización. Para intentar de nuevo pulse Inicio"_cp;
    // The cases follow the order of the start-up: 00 tests the link, 01 starts the reader and 3A
    // reads the configuration. Each failure ends the run at its own step, so the last log lines
    // tell which one it was.
    const Cas casos[] = {
        {{0x00}, 0x00, {"TestNodeLink", "Error de comunicaciones", guions}, error_inici},
        {{0x01}, 0x00, {"TestNodeLink", ">>> AnsTestLink", "StartUp", "Error de inicialización"_cp, guions},
         error_inici},
        {{0x3A}, 0x00, {"ReadCFG[&H07]", "Error de lectura de la configuración."_cp, guions}, error_inici},
        {{}, 0x10,
         {"Error de configuración: "_cp,
          "   El lector debe estar en modo controlado por comandos (P07=0x00 ó 0x20)."_cp, guions},
         "Revise los parámetros y pulse Inicio de nuevo"_cp},
    };
    frmKRD13Mv2& f = obrir_com();
    for (const Cas& c : casos) {
        sim.muts = c.muts;
        sim.configuracio[7] = c.cfg7;
        f.cmdClear_Click();
        // The boxes shown are forgotten before each run, so that exactly one box can be asked for
        // below.
        caixes.mostrades.clear();
        f.cmdStart_Click();
        const auto v = linies();
        ASSERT_GE(v.size(), c.final.size());
        // Only the end of the log is compared, since the steps that went well before the failure
        // also leave lines.
        EXPECT_EQ(std::vector<std::string>(v.end() - static_cast<std::ptrdiff_t>(c.final.size()), v.end()), c.final);
        ASSERT_EQ(caixes.mostrades.size(), 1u);
        EXPECT_EQ(caixes.mostrades[0].text, c.caixa);
        // A failed start leaves the state at 1 with the port still open, so Start can be pressed
        // again without reopening it.
        EXPECT_EQ(estat, 1);
    }
    // 0x20 passes.
    sim.muts.clear();
    sim.configuracio[7] = 0x20;
    guio([&] {
        if (compte(esperant) == 0)
            return false;
        f.cmdStop_Click();
        return true;
    });
    f.cmdStart_Click();
    // One waiting line shows that the start-up got past the configuration check. The cases before
    // never reach the wait.
    EXPECT_EQ(compte(esperant), 1);
}

TEST_F(FinestraLectorTest, TancarEnMigDeLaSequencia)
{
    frmKRD13Mv2& f = obrir_com();
    // The card wait, which has no limit, ends at its next look, and nothing waits after it.
    std::optional<prova::PassosDespres> passos;
    guio([&] {
        if (compte(esperant) == 0)
            return false;
        f.close();
        // The counter is created right after the close, so it measures only what still runs from
        // then on.
        passos.emplace();
        return true;
    });
    f.cmdStart_Click();
    ASSERT_TRUE(passos);
    EXPECT_LE(passos->passos(), 1);
    EXPECT_FALSE(f.sequencia_en_marxa());
    EXPECT_EQ(estat, 0);
    // The link closed with its line; the window is unloaded then, so the sequence's last lines go nowhere.
    EXPECT_EQ(linies().back(), "ClosePort: OK");
    EXPECT_FALSE(RegistreFinestres::actual().esta_carregada(&f));

    // Closed during an answer wait too.
    delete w.data();
    frmKRD13Mv2& g = obrir_com();
    sim.silenci = true;
    passos.reset();
    // With the reader silent, the call below stays in its wait, and this timer closes the window
    // from inside that wait. The call must then give up early and return an empty answer.
    QTimer::singleShot(200, &g, [&] {
        g.close();
        passos.emplace();
    });
    EXPECT_EQ(g.enllac().SendTrama_EspResp("0000"), "");
    ASSERT_TRUE(passos);
    EXPECT_LE(passos->passos(), 1); // short of the answer's whole limit
}

// The steps ticked and filled in by the user's own clicks and keys: the card's block is written in the cycle, the
// step left unticked sends nothing, and Stop (clicked) ends the run at the next card wait.
TEST_F(FinestraLectorTest, ElsPassosTriatsAmbClicsEscriuenLaTargeta)
{
    frmKRD13Mv2& f = obrir_com();
    const QPoint caixeta(8, f.chkWriteBlock->height() / 2);
    QTest::mouseClick(f.chkWriteBlock, Qt::LeftButton, {}, caixeta);
    // Read Block starts ticked, so this click clears it.
    QTest::mouseClick(f.chkReadBlock, Qt::LeftButton, {}, caixeta);
    ASSERT_TRUE(f.chkWriteBlock->isChecked());
    ASSERT_FALSE(f.chkReadBlock->isChecked());
    f.txtNumBlockWrite->selectAll();
    QTest::keyClicks(f.txtNumBlockWrite, QStringLiteral("&H0C"));
    f.txtDataWrite->selectAll();
    QTest::keyClicks(f.txtDataWrite, QStringLiteral("FFEEDDCCBBAA99887766554433221100"));
    QTest::mouseClick(f.cmdClear, Qt::LeftButton);
    std::size_t abans = 0;
    una_targeta_i_aturar(abans);
    QTest::mouseClick(f.cmdStart, Qt::LeftButton);
    EXPECT_FALSE(f.sequencia_en_marxa());
    // &H0C is block 12, and the bytes must lie there in the order in which they were typed.
    EXPECT_EQ(std::string(sim.blocs[12].data(), 16),
              bytes({0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA, 0x99, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x00}));
    const auto v = linies();
    auto pos = [&](const std::string& l) { return std::find(v.begin(), v.end(), l) - v.begin(); };
    EXPECT_LT(pos("Login"), pos("Write Block[&H0C,&HFFEEDDCCBBAA99887766554433221100]"));
    EXPECT_LT(pos("AnsWrite"), pos("Halt"));
    EXPECT_LT(pos("AnsHalt: OK"), static_cast<std::ptrdiff_t>(v.size()));
    EXPECT_FALSE(te_linia("Read Block"));
    std::vector<uint8_t> ops;
    for (std::size_t i = abans; i < abans + 5 && i < sim.ordres.size(); ++i)
        ops.push_back(static_cast<uint8_t>(sim.ordres[i][1]));
    // The cycle has one output frame, 06, where the run with the green box ticked has two. There
    // is no 22, since reading was cleared, and 23 writes the block between login and halt.
    EXPECT_EQ(ops, (std::vector<uint8_t>{0x11, 0x06, 0x21, 0x23, 0x12}));
}

} // namespace
