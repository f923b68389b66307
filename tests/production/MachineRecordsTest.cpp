/*
 * Checks that machines, their maintenances, the parts used and the pictures are saved, refused,
 * loaded and listed as expected. The save functions take an id, where 0 adds a row and another
 * value updates that row, and they answer with a RecordSave holding an id or a refusal text.
 * Updates of machines, maintenances and pictures load the record first and send its loaded value
 * back with the input, so those tests run save, load, save. Parents come first: a maintenance or
 * picture needs a saved machine, and a part needs a saved maintenance. The picture tests build on
 * the machine fixture and add a temporary folder, so a file can disappear between saving and
 * reading.
 */
#include "ProductionFixture.h"

#include "FaultInjection.h"

#include "platform/data/DatabaseError.h"
#include "production/MachineMaintenance.h"
#include "production/MachinePictures.h"
#include "production/MachineRecords.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace production_test;
using production::MachineInput;
using production::MaintenanceInput;
using production::PartInput;
using production::PictureInput;

// The quote would end an SQL string literal early and the dashes would comment out what follows,
// so this text survives a round trip only if it travels as a bound value. The accented letter
// checks the encoding as well.
const QString kHostile = u"D'Ávila'; DROP TABLE ORDEM_PRODUCAO; --"_s;

class MachineRecordsTest : public ProductionFixture {
protected:
    // Id 0 adds a machine and any other id updates that one. The check is an EXPECT because ASSERT
    // macros cannot be used in a function that returns a value. The 1 is the company, which ends
    // up in ID_EMPRESA.
    qint64 saveMachine(const MachineInput& input, qint64 id = 0)
    {
        const production::RecordSave saved = production::saveMachine(db(), stamp, 1, id, input);
        EXPECT_FALSE(saved.refused()) << saved.refusal.toStdString();
        return saved.id;
    }

    // Counts rows with EXCLUIDO set too, so a rise means a row was really inserted.
    qint64 machines() { return count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS"_s); }

    // For an update the record is loaded first and its loaded value copied into the input. The id
    // must belong to the given machine, since the result of the load is dereferenced directly.
    qint64 saveMaintenance(qint64 machine, const QString& parada, qint64 id = 0)
    {
        MaintenanceInput input;
        input.tipo = u"Corretiva"_s;
        input.dataParada = parada;
        if (id != 0)
            input.loaded = production::loadMaintenance(db(), machine, id)->loaded;
        const production::RecordSave saved = production::saveMaintenance(db(), stamp, 1, machine, id, input);
        EXPECT_FALSE(saved.refused()) << saved.refusal.toStdString();
        return saved.id;
    }

    // The date sits on the invoice and the price on its item, so each purchase needs both rows. A
    // separate invoice per call lets one product have purchases on different days.
    void buy(qint64 item, const char* unitPrice, const QDate& entrada)
    {
        const qint64 invoice = add(u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s, { { u"ID_EMPRESA"_s, 1 }, { u"DATA_ENTRADA"_s, entrada } });
        add(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA_ITEM"_s,
            { { u"ID_NOTA_FISCAL_ENTRADA"_s, invoice }, { u"ID_ITEM"_s, item }, { u"VALOR_UNITARIO"_s, QVariant::fromValue(dec(unitPrice)) } });
    }
};

TEST_F(MachineRecordsTest, MachineSavesOnceThenUpdatesAndLoadsAsTheBoxesShowIt)
{
    MachineInput input;
    input.descricao = kHostile;
    input.vidaUtil = u"12,5"_s;
    // The dot groups thousands and the comma starts the decimals, so this is 1850.25. It loads
    // back as 1850,25, without the dot.
    input.altura = u"1.850,25"_s;
    const qint64 id = saveMachine(input);
    input.status = u"Ativo"_s;
    input.loaded = production::loadMachine(db(), id)->loaded; // an update saves back what the window loaded
    EXPECT_EQ(saveMachine(input, id), id);
    // Still one row after two saves, so the second save changed the machine in place.
    EXPECT_EQ(machines(), 1);

    const auto row = db().selectOne(u"SELECT * FROM MAQUINAS_EQUIPAMENTOS WHERE ID_MAQUINA_EQUIPAMENTO = ?"_s, { id });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->decimal(u"Vida_Util"_s), dec("12.5"));
    EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), 1);
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"ANA"_s);

    const auto loaded = production::loadMachine(db(), id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->descricao, kHostile);
    EXPECT_EQ(loaded->vidaUtil, u"12,5"_s);
    EXPECT_EQ(loaded->altura, u"1850,25"_s);
    // Boxes left empty do not all come back alike: the interval and the weight load as 0, while
    // the year and ativoRevenda below load as empty text.
    EXPECT_EQ(loaded->periodicidade, u"0"_s);
    EXPECT_EQ(loaded->peso, u"0"_s);
    EXPECT_EQ(loaded->anoFabricacao, QString());
    EXPECT_EQ(loaded->ativoRevenda, QString());
    EXPECT_EQ(loaded->status, u"Ativo"_s);
}

TEST_F(MachineRecordsTest, BadBoxesAreRefusedByLabelAndWriteNothing)
{
    // A pointer to member picks the box each case spoils, so one loop can cover boxes of different
    // names. The cases cover letters, a negative, a fraction where a whole number is wanted, two
    // commas and a number with too many digits.
    const struct {
        QString MachineInput::*box;
        const char* text;
        const char* label;
    } cases[] = {
        { &MachineInput::vidaUtil, "abc", "Vida Útil  Horas" },
        { &MachineInput::vidaUtil, "-1", "Vida Útil  Horas" },
        { &MachineInput::periodicidade, "2,5", "Periodicidade" },
        { &MachineInput::periodoDias, "x", "Período Dias" },
        { &MachineInput::anoFabricacao, "20a4", "Ano Fabricação" },
        { &MachineInput::altura, "1,2,3", "Alt.mm" },
        { &MachineInput::peso, "99999999999999999999", "Peso" },
    };
    for (const auto& c : cases) {
        MachineInput input;
        // A valid name is filled in so that the missing-name refusal cannot hide the box under
        // test.
        input.descricao = u"TORNO"_s;
        input.*c.box = QString::fromUtf8(c.text);
        const production::RecordSave saved = production::saveMachine(db(), stamp, 1, 0, input);
        // Only the label is compared, so the wording around it may change as long as the message
        // still names the box.
        EXPECT_TRUE(saved.refusal.contains(QString::fromUtf8(c.label))) << c.text << " -> " << saved.refusal.toStdString();
    }
    MachineInput empty;
    EXPECT_EQ(production::saveMachine(db(), stamp, 1, 0, empty).refusal, u"Adicione um nome para o Equipamento."_s);
    // Neither the seven bad boxes nor the missing name may leave a row behind.
    EXPECT_EQ(machines(), 0);
}

TEST_F(MachineRecordsTest, DeleteStampsTheChangeAndListsOnlyLiveMachines)
{
    MachineInput input;
    input.descricao = u"PRENSA"_s;
    const qint64 prensa = saveMachine(input);
    // The same input is reused with id 0, so this adds a second machine and does not rename the
    // first.
    input.descricao = u"FRESA"_s;
    const qint64 fresa = saveMachine(input);
    // A different user and day from the stamp used for saving, so the check on USUARIO_ULT_ALT can
    // tell the deletion from the creation.
    const common::AuditStamp later { QDate(2026, 3, 9), QTime(8, 0), u"BETO"_s };
    EXPECT_TRUE(production::deleteMachine(db(), later, prensa));
    // A machine already deleted is no longer found, so the second call answers false.
    EXPECT_FALSE(production::deleteMachine(db(), later, prensa));
    const auto row = db().selectOne(u"SELECT * FROM MAQUINAS_EQUIPAMENTOS WHERE ID_MAQUINA_EQUIPAMENTO = ?"_s, { prensa });
    // The row is kept and flagged, which is why it can still be selected by key while
    // liveMachines() leaves it out.
    EXPECT_TRUE(row->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"BETO"_s);
    platform::Query live = production::liveMachines(db());
    ASSERT_TRUE(live.next());
    EXPECT_EQ(live.int64(u"ID_MAQUINA_EQUIPAMENTO"_s), fresa);
    EXPECT_FALSE(live.next());
}

TEST_F(MachineRecordsTest, MaintenanceChecksComeInTheirOrder)
{
    MachineInput machineInput;
    machineInput.descricao = u"TORNO"_s;
    const qint64 machine = saveMachine(machineInput);
    // Where a case has two faults, the message shows which check runs first: the second case lacks
    // the type and has an impossible date, and the type is reported. An empty stop date and an
    // impossible one get the same message, so the stop date is required.
    const struct {
        qint64 machine;
        const char* tipo;
        const char* parada;
        const char* liberacao;
        const char* horas;
        const char* message;
    } cases[] = {
        { 0, "Corretiva", "01/03/2026", "", "", "Máquina / Equipamento não Encontrado. Salve primeiramente o Cabeçalho" },
        { machine, "", "31/02/2026", "", "", "Adicione um Tipo de Manutenção." },
        { machine, "Corretiva", "31/02/2026", "", "", "Adicione uma Data Válida de Parada." },
        { machine, "Corretiva", "", "", "", "Adicione uma Data Válida de Parada." },
        { machine, "Corretiva", "01/03/2026", "31/02/2026", "", "Dt.Liberação" },
        { machine, "Corretiva", "01/03/2026", "", "duas", "Hrs. Paradas" },
    };
    for (const auto& c : cases) {
        // Positional initialisation: type, stop date, release date, hours, shift, reason,
        // employee, loaded. A field inserted in the middle of MaintenanceInput would shift these
        // values.
        const MaintenanceInput input { QString::fromUtf8(c.tipo), QString::fromUtf8(c.parada), QString::fromUtf8(c.liberacao),
            QString::fromUtf8(c.horas), {}, {}, 0, 0 };
        const production::RecordSave saved = production::saveMaintenance(db(), stamp, 1, c.machine, 0, input);
        EXPECT_TRUE(saved.refusal.contains(QString::fromUtf8(c.message))) << c.message << " -> " << saved.refusal.toStdString();
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO"_s), 0);
}

TEST_F(MachineRecordsTest, MaintenanceRoundTripsUpdatesInPlaceAndListsNewestStopFirst)
{
    MachineInput machineInput;
    machineInput.descricao = u"TORNO"_s;
    const qint64 machine = saveMachine(machineInput);
    machineInput.descricao = u"FRESA"_s;
    const qint64 other = saveMachine(machineInput);
    // Saved first and with the earlier stop, 1 February against 10 March, so listing the newest
    // stop first reverses the order of insertion.
    const qint64 older = saveMaintenance(machine, u"01/02/2026"_s);
    MaintenanceInput input { u"Preventiva"_s, u"10/03/2026"_s, u"05/03/2026"_s, u"2,5"_s, u"2"_s, kHostile, 7, 0 };
    const qint64 newer = production::saveMaintenance(db(), stamp, 1, machine, 0, input).id;
    input.horas = u"3"_s;
    // The loaded value must come from the stored record, because the input built above still
    // carries 0 there.
    input.loaded = production::loadMaintenance(db(), machine, newer)->loaded;
    EXPECT_EQ(production::saveMaintenance(db(), stamp, 1, machine, newer, input).id, newer);
    // An update names its machine: the record never moves to another one.
    EXPECT_TRUE(production::saveMaintenance(db(), stamp, 1, other, newer, input).refused());

    const auto loaded = production::loadMaintenance(db(), machine, newer);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->dataParada, u"10/03/2026"_s);
    EXPECT_EQ(loaded->dataLiberacao, u"05/03/2026"_s);
    // The hours were first saved as 2,5 and then as 3, so this shows the update reached the row.
    EXPECT_EQ(loaded->horas, u"3"_s);
    EXPECT_EQ(loaded->motivo, kHostile);
    EXPECT_EQ(loaded->idColaborador, 7);
    EXPECT_EQ(loaded->turno, u"2"_s);

    platform::Query list = production::machineMaintenances(db(), machine);
    ASSERT_TRUE(list.next());
    EXPECT_EQ(list.int64(u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO"_s), newer);
    ASSERT_TRUE(list.next());
    EXPECT_EQ(list.int64(u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO"_s), older);
    EXPECT_FALSE(list.next());
    // Hours left empty are stored as NULL, unlike a part's empty quantity and value, which become
    // 0.
    EXPECT_TRUE(
        db().scalar(u"SELECT Horas_Paradas FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO WHERE ID_MAQUINA_EQUIPAMENTO_MANUTENCAO = ?"_s, { older }).isNull());
}

TEST_F(MachineRecordsTest, PartsAreExactAndKeepTheirMaintenanceAndMachine)
{
    MachineInput machineInput;
    machineInput.descricao = u"TORNO"_s;
    const qint64 machine = saveMachine(machineInput);
    const qint64 maintenance = saveMaintenance(machine, u"01/03/2026"_s);
    const qint64 otherMaintenance = saveMaintenance(machine, u"02/03/2026"_s);
    const qint64 item = addItem(u"ROLAMENTO 6204"_s);

    // The missing maintenance is reported even though the input is entirely empty, so this check
    // comes before those on the boxes.
    EXPECT_EQ(production::savePart(db(), stamp, 1, machine, 0, 0, {}).refusal, u"Manutenção não Encontrada. Salve primeiramente o Cabeçalho"_s);
    // The fields are item, date of use, quantity, value and notes. This line spoils the quantity
    // and the next one the value.
    EXPECT_TRUE(production::savePart(db(), stamp, 1, machine, maintenance, 0, { item, {}, u"abc"_s, {}, {} }).refused());
    EXPECT_TRUE(production::savePart(db(), stamp, 1, machine, maintenance, 0, { item, {}, {}, u"1,2,3"_s, {} }).refused());

    const qint64 dated = production::savePart(db(), stamp, 1, machine, maintenance, 0, { item, u"03/03/2026"_s, u"2,5"_s, u"1.234,567"_s, kHostile }).id;
    // A date of use that is no date is refused, naming its box, not stored as none.
    const production::RecordSave noDate = production::savePart(db(), stamp, 1, machine, maintenance, 0, { 0, u"31/02/2026"_s, {}, {}, {} });
    EXPECT_EQ(noDate.refusal, u"A data informada em Data Uso não é válida (use dd/mm/aaaa)."_s);
    EXPECT_EQ(noDate.id, 0);
    // All boxes may be empty: the date is stored as NULL, and the quantity and value as 0.
    const qint64 undated = production::savePart(db(), stamp, 1, machine, maintenance, 0, { 0, {}, {}, {}, {} }).id;
    ASSERT_GT(dated, 0);
    ASSERT_GT(undated, 0);
    const auto row = db().selectOne(u"SELECT * FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS WHERE ID_MAQUINA_EQUIPAMENTO_MANUTENCAO_ITEM = ?"_s, { undated });
    EXPECT_TRUE(row->isNull(u"Data_Uso"_s));
    EXPECT_EQ(row->decimal(u"Quantidade"_s), dec("0"));
    EXPECT_EQ(row->decimal(u"Valor"_s), dec("0"));

    const auto loaded = production::loadPart(db(), maintenance, dated);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->idItem, item);
    // The value typed as 1.234,567 comes back with two decimals and no grouping dot, rounded up
    // from the 7 in the third decimal.
    EXPECT_EQ(loaded->valor, u"1234,57"_s);
    EXPECT_EQ(loaded->quantidade, u"2,5"_s);
    EXPECT_EQ(loaded->obs, kHostile);
    // Resaved as loaded: same item, maintenance and machine; another maintenance finds no line.
    EXPECT_EQ(production::savePart(db(), stamp, 1, machine, maintenance, dated, *loaded).id, dated);
    EXPECT_TRUE(production::savePart(db(), stamp, 1, machine, otherMaintenance, dated, *loaded).refused());
    const auto resaved = db().selectOne(u"SELECT * FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS WHERE ID_MAQUINA_EQUIPAMENTO_MANUTENCAO_ITEM = ?"_s, { dated });
    // Saving the loaded text again stores the rounded 1234.57, so repeated saves do not drift any
    // further.
    EXPECT_EQ(resaved->decimal(u"Valor"_s), dec("1234.57"));
    EXPECT_EQ(resaved->int64(u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO"_s), maintenance);
    EXPECT_EQ(resaved->int64(u"ID_ITEM"_s), item);

    platform::Query list = production::maintenanceParts(db(), maintenance);
    ASSERT_TRUE(list.next());
    EXPECT_EQ(list.int64(u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO_ITEM"_s), dated);
    EXPECT_EQ(list.text(u"DESCRI_EXT_ITEM"_s), u"ROLAMENTO 6204"_s);
    // The undated line has item 0, which matches no row in ITEM, and it must still be listed. A
    // query that dropped parts without an item would fail here.
    ASSERT_TRUE(list.next());
    EXPECT_EQ(list.int64(u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO_ITEM"_s), undated);
}

TEST_F(MachineRecordsTest, ProposedValueIsTheLastPurchaseRoundedToCents)
{
    const qint64 bought = addItem(u"CORREIA"_s);
    const qint64 grouped = addItem(u"MOTOR"_s);
    const qint64 never = addItem(u"GRAXA"_s);
    // The earlier purchase is the dearer one, so the expected result shows that the date decides
    // and not the price.
    buy(bought, "3.10", QDate(2026, 1, 5));
    buy(bought, "2.675", QDate(2026, 2, 5));
    buy(grouped, "1234.5", QDate(2026, 2, 5));
    // 2.675 becomes 2,68. A binary double holds slightly less than 2.675 and would round to 2,67,
    // so the price has to stay decimal all the way.
    EXPECT_EQ(production::lastPurchaseValue(db(), bought), u"2,68"_s);
    // This text has a grouping dot and a fixed two decimals, unlike the value loadPart() returns.
    EXPECT_EQ(production::lastPurchaseValue(db(), grouped), u"1.234,50"_s);
    // An item without a purchase gives an empty text, which differs from a price of 0,00.
    EXPECT_EQ(production::lastPurchaseValue(db(), never), QString());
}

class MachinePicturesTest : public MachineRecordsTest {
protected:
    // Every picture needs a saved machine, so one is made before each test. If the temporary
    // folder could not be created, the fatal assertion keeps the test body from running.
    void SetUp() override
    {
        MachineInput input;
        input.descricao = u"INJETORA"_s;
        machine = saveMachine(input);
        ASSERT_TRUE(folder.isValid());
    }

    // The QFile closes when the function returns, which flushes the bytes. A caller can therefore
    // save or remove the file straight away.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Builds 3 MiB of a pattern that repeats every 251 bytes and starts 0, 138, 25. As 251 does
    // not divide any power of two, a lost or swapped block of the usual buffer sizes would change
    // the bytes. The pattern includes zeros and values above 127, so handling the data as text
    // would show too.
    static QByteArray largeBytes()
    {
        QByteArray bytes(3 * 1024 * 1024, '\0');
        // The index has to be 64 bits wide: the largest product, 3145727 * 7919, is about 24.9
        // billion.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 7919) % 251);
        return bytes;
    }

    qint64 pictures() { return count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS_IMAGENS"_s); }

    qint64 machine = 0;
    QTemporaryDir folder;
};

TEST_F(MachinePicturesTest, AReadableFileIsStoredByteForByteAndOutlivesItsFile)
{
    const QByteArray bytes = largeBytes();
    const QString path = writeFile(u"prensa.jpg"_s, bytes);
    const production::RecordSave saved = production::savePicture(db(), stamp, 1, machine, 0, { {}, path, {} });
    ASSERT_FALSE(saved.refused());
    // With the file gone, the bytes read next can only come from the database.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(production::pictureBytes(db(), saved.id), bytes);
    // An edit keeping the path keeps the bytes although the file is gone.
    EXPECT_EQ(production::savePicture(db(), stamp, 1, machine, saved.id,
                  { u"frente"_s, path, kHostile, production::loadPicture(db(), machine, saved.id)->loaded })
                  .id,
        saved.id);
    EXPECT_EQ(production::pictureBytes(db(), saved.id), bytes);
    const auto loaded = production::loadPicture(db(), machine, saved.id);
    EXPECT_EQ(loaded->obs, kHostile);
    EXPECT_EQ(loaded->caminho, path);
}

TEST_F(MachinePicturesTest, APathToNoFileSavesWithoutBytesAndShowsNothing)
{
    const QString path = folder.filePath(u"nao-existe.png"_s);
    const production::RecordSave saved = production::savePicture(db(), stamp, 1, machine, 0, { u"d"_s, path, {} });
    ASSERT_FALSE(saved.refused());
    EXPECT_TRUE(production::pictureBytes(db(), saved.id).isEmpty());
    // The path is stored as typed even though nothing could be read from it. The query needs no
    // WHERE because this is the only picture.
    EXPECT_EQ(db().scalar(u"SELECT Caminho_Imagem FROM MAQUINAS_EQUIPAMENTOS_IMAGENS"_s).toString(), path);
}

TEST_F(MachinePicturesTest, NoMachineOrNoPathIsRefusedAndAnUpdateKeepsItsMachine)
{
    // A path is given here, so the missing machine is the only possible reason to refuse; the next
    // call turns that round.
    EXPECT_EQ(production::savePicture(db(), stamp, 1, 0, 0, { {}, u"x.jpg"_s, {} }).refusal,
        u"Máquina / Equipamento não Encontrado. Salve primeiramente o Cabeçalho"_s);
    EXPECT_EQ(production::savePicture(db(), stamp, 1, machine, 0, { u"d"_s, {}, {} }).refusal, u"Adicione um caminho para a imagem."_s);
    EXPECT_EQ(pictures(), 0);
    const qint64 id = production::savePicture(db(), stamp, 1, machine, 0, { {}, u"a.jpg"_s, {} }).id;
    MachineInput other;
    other.descricao = u"OUTRA"_s;
    const qint64 otherMachine = saveMachine(other);
    // The loaded value is read through the right machine, so it is current and the refusal can
    // only come from naming the other machine.
    EXPECT_TRUE(production::savePicture(db(), stamp, 1, otherMachine, id, { {}, u"b.jpg"_s, {}, production::loadPicture(db(), machine, id)->loaded })
                    .refused());
    EXPECT_EQ(db().scalar(u"SELECT ID_MAQUINA_EQUIPAMENTO FROM MAQUINAS_EQUIPAMENTOS_IMAGENS"_s).toLongLong(), machine);
}

TEST_F(MachinePicturesTest, AFailureBetweenTheRowAndItsBytesLeavesNoRow)
{
    // The length is passed explicitly and counts the byte 0x89 as one: 1 + 9 characters make 10.
    const QString path = writeFile(u"p.png"_s, QByteArray("\x89PNG-bytes", 10));
    // The row is inserted first and its bytes follow in an update, so failing updates alone
    // strikes between the two steps.
    testing_support::failWritesOf(db(), u"MAQUINAS_EQUIPAMENTOS_IMAGENS"_s, u"UPDATE"_s);
    // A database failure is thrown and not reported as a refusal. The cast discards the result,
    // which is not reached anyway.
    EXPECT_THROW(static_cast<void>(production::savePicture(db(), stamp, 1, machine, 0, { {}, path, {} })), platform::DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"MAQUINAS_EQUIPAMENTOS_IMAGENS"_s);
    // The insert had already succeeded, so no row here means both steps share one transaction.
    EXPECT_EQ(pictures(), 0);
}

} // namespace
