// The leaving table's rows of the partner register and the finance window.
#include "BoxLeavingTable.h"

#include "common/AuditStamp.h"
#include "finance/TitleWriter.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace testing_support {

using namespace Qt::StringLiterals;
using platform::Decimal;
using platform::DialogAnswer;

namespace {

// Both texts are keys: the helpers search the database for them before inserting, and the rows
// look for them in the lists on screen. Each must belong to one record only.
const QString kAddressPartner = u"CLIENTE DE ENDERECOS DE SAIDA"_s;
const QString kTitle = u"SAIDA-1"_s;

// The partner window's list, back from the partner the last save left open.
bool partnerList(BoxLeavingDesk& desk, QWidget* window)
{
    return window->findChild<QWidget*>(u"frame_Pesquisa"_s)->isVisible() || desk.press(window, u"cmd_fechar_registro"_s);
}

// Safe to call repeatedly: the first call stores the partner, later ones find it by name and
// return the same id. An id of 0 means "not found" and leads to the insert.
qint64 addressPartner(BoxLeavingDesk& desk)
{
    if (const qint64 id = desk.number(u"SELECT ID_ENTIDADE FROM ENTIDADE WHERE RazaoSocial = ?"_s, { kAddressPartner }))
        return id;
    return desk.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        { { u"RazaoSocial"_s, kAddressPartner }, { u"Fantasia"_s, kAddressPartner }, { u"Tipo_Cliente"_s, true }, { u"EXCLUIDO"_s, false } });
}

// The partner of addresses (stored once for the table) open on its addresses.
bool partnerAddresses(BoxLeavingDesk& desk, QWidget* window)
{
    (void)addressPartner(desk);
    // The list is read again as it shows: the partner sorts before the partners the table adds.
    return partnerList(desk, window) && desk.press(window, u"cmd_atualizar"_s)
        && desk.doubleClickRowWith(window, u"lstv_Entidades"_s, 1, kAddressPartner) && desk.showTab(window, u"SSTab1"_s, u"Endereços"_s);
}

// A new address of the partner, its kind and street typed: what its save asks for.
bool newAddress(BoxLeavingDesk& desk, QWidget* window, int n)
{
    // A street with n in it is how storedAddress finds the address again.
    return partnerAddresses(desk, window) && desk.press(window, u"cmd_add_endereco"_s)
        && desk.pick(window, u"cbo_TipoEndereco"_s, u"Entrega"_s) && desk.typeInto(window, u"txt_Logradouro"_s, u"RUA DE SAIDA %1"_s.arg(n));
}

// Searches by street alone, not by partner. Both address rows use this street, so the right
// address is found only if n differs between all their entries.
std::optional<platform::Row> storedAddress(BoxLeavingDesk& desk, int n)
{
    return desk.db().selectOne(u"SELECT ID_CIDADE, Cod_Cidade, CEP FROM ENTIDADE_ENDERECO WHERE Rua = ? AND EXCLUIDO = ?"_s,
        { u"RUA DE SAIDA %1"_s.arg(n), false });
}

// A number of fourteen digits whose check digits are wrong, one per entry.
QString invalidCnpj(int n)
{
    // n is padded to two digits: for n = 7 the number is 5566677700, 07 and 99, so 55666777000799.
    // From n = 100 on it would be fifteen digits long and no longer test the check digits of a
    // number of the right length.
    const QString number = u"5566677700%1"_s.arg(n, 2, 10, QChar(u'0'));
    return number + u"99"_s;
}

// The finance window's list, back from the title the last save left open.
bool financeList(BoxLeavingDesk& desk, QWidget* window)
{
    return !window->findChild<QWidget*>(u"Frame_DetalheTitulo"_s)->isVisible() || desk.press(window, u"cmd_FecharFrame"_s);
}

// The receivable the finance rows open, due today so that the list shows it as it opens.
qint64 titleToEdit(BoxLeavingDesk& desk)
{
    // Stored at the first call and found by its title afterwards, so every entry of the finance
    // row edits the same receivable.
    if (const qint64 id = desk.number(u"SELECT ID_C_PAGAR_RECEBER FROM C_PAGAR_RECEBER WHERE Titulo = ?"_s, { kTitle }))
        return id;
    finance::TitleRow row;
    row.receber = true;
    row.idEntidade = desk.number(u"SELECT MIN(ID_ENTIDADE) FROM ENTIDADE"_s);
    row.titulo = kTitle;
    row.dataLancamento = desk.today();
    row.dataEmissao = desk.today();
    // Due on the day of the computer's clock, not desk.today(), because the row on the final value
    // types QDate::currentDate() into both date boxes of the search.
    row.dataVencimento = QDate::currentDate();
    // The base of the final value the row checks: 1000 less the discount.
    row.valor = Decimal::fromInt(1000);
    return finance::insertTitleRow(desk.db(), { desk.company(), common::AuditStamp::fromSession() }, row);
}

} // namespace

// A test of its own, outside the table. It goes through the state of a stored address without
// changing it and saves: the city must survive. It guards against a leaving step that treats an
// untouched state as a new choice, which would empty the city.
void tabThroughAStoredAddress(BoxLeavingDesk& desk)
{
    const QString rio = u"3304557"_s;
    // Written straight to the database before the window lists the addresses, so the form has to
    // load state and city from what is stored. addressPartner supplies the partner and creates it
    // if no row has done so yet.
    const qint64 address = desk.db().insert(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
        { { u"ID_ENTIDADE"_s, addressPartner(desk) }, { u"TIPO_END"_s, u"Cobrança"_s },
            { u"ID_PAIS"_s, desk.number(u"SELECT ID_PAIS FROM PAIS WHERE Cod_Pais = ?"_s, { u"1058"_s }) },
            { u"ID_ESTADO"_s, desk.number(u"SELECT ID_ESTADO FROM ESTADOS WHERE UF = ?"_s, { u"RJ"_s }) },
            { u"ID_CIDADE"_s, desk.number(u"SELECT ID_CIDADE FROM CIDADES WHERE Cod_Cidade = ?"_s, { rio }) }, { u"Cod_Cidade"_s, rio },
            { u"Rua"_s, u"RUA CARREGADA"_s }, { u"EXCLUIDO"_s, false } });
    QWidget* window = desk.open(u"Form_ENTIDADE"_s);
    ASSERT_TRUE(partnerAddresses(desk, window));
    ASSERT_TRUE(desk.doubleClickRowWith(window, u"lstv_Enderecos"_s, 6, u"RUA CARREGADA"_s));
    auto* uf = desk.usable<platform::ComboBox>(window, u"cbo_UF"_s);
    ASSERT_NE(uf, nullptr);
    // Without the loaded state in the box, the Tabs below would prove nothing about leaving it
    // unchanged.
    ASSERT_EQ(uf->currentText(), u"RJ"_s);
    // Into the state with a press, on through the city by Tab, and the save.
    ASSERT_TRUE(desk.pressInto(window, u"cbo_UF"_s));
    // Each Tab leaves the box that has the focus. A Tab that fails ends the whole function, so the
    // save is never pressed from the wrong place.
    for (int box = 0; box < 3; ++box)
        ASSERT_TRUE(desk.tab());
    ASSERT_TRUE(desk.press(window, u"cmd_SalvarEndereco"_s));
    // Read by the id kept from the insert, so other addresses of the same partner cannot be
    // mistaken for it.
    const auto stored = desk.db().selectOne(u"SELECT ID_ESTADO, ID_CIDADE FROM ENTIDADE_ENDERECO WHERE ID_ENTIDADE_END = ?"_s, { address });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->int64(u"ID_CIDADE"_s), desk.number(u"SELECT ID_CIDADE FROM CIDADES WHERE Cod_Cidade = ?"_s, { rio }))
        << "tabbing through the state chose it again and emptied the city: " << desk.messages().join(u" | "_s).toStdString();
}

// The rows on the two search dates end in a search and not in a save, so their checks have only
// the messages to go by. The others also read back what was stored.
std::vector<LeavingRow> partnerAndFinanceRows()
{
    return {
        { "partners/ui/Form_ENTIDADE.cpp txt_CNPJ_LostFocus: the document checks", "Form_ENTIDADE",
            [](BoxLeavingDesk& desk, QWidget* window, int n) {
                return partnerList(desk, window) && desk.press(window, u"cmd_NovoRegistro"_s)
                    && desk.typeInto(window, u"txt_RazaoSocial"_s, u"CLIENTE DE SAIDA %1"_s.arg(n)) && desk.press(window, u"chk_Cliente"_s);
            },
            "txt_CNPJ", [](BoxLeavingDesk&, int n) { return invalidCnpj(n); }, "cmd_SalvarEntidade",
            [](BoxLeavingDesk& desk, int n, const QStringList& told) {
                // The document warning does not block the save: one warning, one success, and one
                // partner stored with the invalid number. The number differs for each n, so a
                // count of 1 is this entry's own.
                EXPECT_EQ(timesTold(told, u"Esse CNPJ/CPF NÃO é Válido."_s), 1) << told.join(u" | "_s).toStdString();
                EXPECT_EQ(timesTold(told, u"Salvo com Sucesso"_s), 1) << told.join(u" | "_s).toStdString();
                EXPECT_EQ(desk.number(u"SELECT COUNT(*) FROM ENTIDADE WHERE CNPJ = ?"_s, { invalidCnpj(n) }), 1);
            } },
        { "partners/ui/PartnerAddressTab.cpp cbo_Municipio (the folded-name pick of platform/widgets/ComboBox.cpp): the city of a typed "
          "name",
            "Form_ENTIDADE",
            [](BoxLeavingDesk& desk, QWidget* window, int n) {
                // The state is picked before the city is typed, since choosing a state empties the
                // city.
                return newAddress(desk, window, n) && desk.pick(window, u"cbo_UF"_s, u"SP"_s);
            },
            "cbo_Municipio", typing("campinas"), "cmd_SalvarEndereco",
            [](BoxLeavingDesk& desk, int n, const QStringList& told) {
                const auto address = storedAddress(desk, n);
                ASSERT_TRUE(address) << told.join(u" | "_s).toStdString();
                // The typed "campinas", in small letters, must be matched to the city. Its code
                // and its id are stored in separate columns and are checked separately, as one
                // could change without the other.
                EXPECT_EQ(address->text(u"Cod_Cidade"_s), u"3509502"_s);
                EXPECT_EQ(address->int64(u"ID_CIDADE"_s),
                    desk.number(u"SELECT ID_CIDADE FROM CIDADES WHERE Cod_Cidade = ?"_s, { u"3509502"_s }))
                    << "the city before the typed name";
            } },
        { "partners/ui/PartnerAddressTab.cpp txt_CEP_LostFocus: the postcode question", "Form_ENTIDADE",
            [](BoxLeavingDesk& desk, QWidget* window, int n) {
                // No keeps the test off the network and leaves the typed postcode as it is, which
                // the check then expects in the stored address.
                desk.dialogs().answerMessage(DialogAnswer::No); // "Deseja pesquisar esse CEP na Internet ?"
                return newAddress(desk, window, n);
            },
            "txt_CEP", typing("13010111"), "cmd_SalvarEndereco",
            [](BoxLeavingDesk& desk, int n, const QStringList& told) {
                EXPECT_EQ(timesTold(told, u"Deseja pesquisar esse CEP na Internet ?"_s), 1) << told.join(u" | "_s).toStdString();
                const auto address = storedAddress(desk, n);
                ASSERT_TRUE(address) << told.join(u" | "_s).toStdString();
                EXPECT_EQ(address->text(u"CEP"_s), u"13010111"_s);
            } },
        { "finance/ui/Form_Financeiro.cpp txt_DataIinicial_LostFocus: the date check (the list's PESQUISAR)", "Form_Financeiro",
            [](BoxLeavingDesk& desk, QWidget* window, int) { return financeList(desk, window); }, "txt_DataIinicial", typing("31/02/2026"),
            "cmd_PESQUISAR",
            [](BoxLeavingDesk&, int, const QStringList& told) {
                // 31/02/2026 has the form of a date but is no day of the calendar, so the box must
                // refuse it, and do so once although the search follows the leaving.
                EXPECT_EQ(timesTold(told, u"Data Inicial incorreta! Verifique por favor."_s), 1) << told.join(u" | "_s).toStdString();
            } },
        { "finance/ui/Form_Financeiro.cpp txt_DataFinal_LostFocus: the date check (the list's PESQUISAR)", "Form_Financeiro",
            [](BoxLeavingDesk& desk, QWidget* window, int) { return financeList(desk, window); }, "txt_DataFinal", typing("32/01/2026"),
            "cmd_PESQUISAR",
            [](BoxLeavingDesk&, int, const QStringList& told) {
                // The message is compared letter by letter, so the text here has to stay spelled
                // as the program tells it.
                EXPECT_EQ(timesTold(told, u"Data Fiinal incorreta! Verifique por favor."_s), 1) << told.join(u" | "_s).toStdString();
            } },
        { "finance/ui/TitleDetailFrame.cpp CALCULAR_VALOR_FINAL: the final value", "Form_Financeiro",
            [](BoxLeavingDesk& desk, QWidget* window, int) {
                // The title has to be stored before the search below, or the list would not hold
                // it.
                const qint64 title = titleToEdit(desk);
                const QString today = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
                // Both dates are typed afresh, so an invalid or narrower range left by an earlier
                // row cannot hide the title.
                const bool listed = financeList(desk, window) && desk.typeInto(window, u"txt_DataIinicial"_s, today)
                    && desk.typeInto(window, u"txt_DataFinal"_s, today) && desk.press(window, u"cmd_PESQUISAR"_s);
                return title > 0 && listed && desk.doubleClickRowWith(window, u"lstv_Financeiro"_s, 5, kTitle);
            },
            "txt_Desconto", [](BoxLeavingDesk&, int n) { return QString::number(n) + u",00"_s; }, "cmd_Salvar_Financeiro",
            [](BoxLeavingDesk& desk, int n, const QStringList& told) {
                // This window's message ends with a full stop, unlike the partner's, and the
                // comparison is exact.
                EXPECT_EQ(told.value(told.size() - 1), u"Salvo com Sucesso."_s);
                const auto title = desk.db().selectOne(u"SELECT Valor_Desconto, Valor_Final FROM C_PAGAR_RECEBER WHERE Titulo = ?"_s, { kTitle });
                ASSERT_TRUE(title);
                EXPECT_EQ(title->decimal(u"Valor_Desconto"_s), Decimal::fromInt(n));
                // For n = 3 the discount is typed as "3,00" and the final value must be 997. The
                // same title is edited each time, so a following n = 4 must give 996, counted from
                // the 1000 again and not from the last final value.
                EXPECT_EQ(title->decimal(u"Valor_Final"_s), Decimal::fromInt(1000 - n));
            } },
    };
}

} // namespace testing_support
