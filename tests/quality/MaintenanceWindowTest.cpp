// The maintenance record window driven as a user would, on both engines.
#include "MaintenanceTestData.h"
#include "PdfTestFile.h"
#include "ScreenCheck.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/SearchCallbackProtocol.h"
#include "platform/text/DateText.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "quality/MaintenanceRecords.h"
#include "quality/PreviewFolder.h"
#include "quality/ui/Form_Preview_Imagem.h"
#include "quality/ui/Form_Preview_PDF.h"
#include "quality/ui/Form_RASTREIO_MANUTENCAO.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPdfDocument>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::find;

namespace {

// Column positions in the list of maintenances; they must follow the order in which the window
// lays out its columns.
constexpr int kProduto = 2;
constexpr int kCliente = 4;
constexpr int kData = 5;

class MaintenanceWindowTest : public ::testing::Test {
protected:
    // Prepares the session and the products before any window exists, because a window opened
    // later reads its company and its choices from them. The area is shown here since isVisible()
    // is true for a child only when its ancestors are shown as well.
    MaintenanceWindowTest()
    {
        common::Session& session = m_session.session();
        // A fixed server date. The default range of the search is checked against the current date
        // instead.
        session.DATA_SERVIDOR = QDate(2026, 1, 10);
        session.login.USUARIO_LOGADO = u"demo"_s;
        session.login.ID_EMPRESA_LOGADA = 1;
        m_valve = quality_test::addItem(db(), u"VALVULA ESFERA"_s, u"VE-01"_s);
        m_pump = quality_test::addItem(db(), u"BOMBA"_s, u"BO-02"_s);
        m_customer = quality_test::addPartner(db(), u"Cliente D'Ávila"_s);
        m_area.resize(1300, 740);
        m_area.show();
    }

    platform::Database& db() { return m_session.db(); }

    // The area wraps the form in a sub-window and owns it from then on, so tests must not delete
    // the pointer. Processing events lets the layout settle before anything is measured or
    // clicked.
    quality::Form_RASTREIO_MANUTENCAO* open()
    {
        auto* window = new quality::Form_RASTREIO_MANUTENCAO;
        m_area.addSubWindow(window)->show();
        QApplication::processEvents();
        return window;
    }

    // Saves past the window, with record number 0 for a new one, so that a test can have rows in
    // place before the form opens, including ones of other companies.
    qint64 stored(qint64 company, qint64 item, const QDate& date, qint64 customer = 0)
    {
        return quality::SALVAR_MANUTENCAO(db(), quality_test::stamp(), company, 0, {0, item, customer, date});
    }

    platform::ListView* list(QWidget* window, const QString& name = u"lstv_Manutencoes"_s)
    {
        return find<platform::ListView>(window, name);
    }
    platform::ComboBox* combo(QWidget* window, const QString& name) { return find<platform::ComboBox>(window, name); }
    QLineEdit* box(QWidget* window, const QString& name) { return find<QLineEdit>(window, name); }
    // insert() adds to what is there, so the box is cleared first. An empty text therefore simply
    // empties the box.
    void type(QWidget* window, const QString& name, const QString& text)
    {
        box(window, name)->clear();
        box(window, name)->insert(text);
    }
    void click(QWidget* window, const QString& name) { testing_support::click(window, name); }
    // Holds each message shown since the test began, not just the latest; counts in the tests are
    // running totals.
    QStringList messages() { return testing_support::messageTexts(m_dialogs); }
    qint64 count(const QString& table = u"R_MANUTENCAO"_s) { return db().scalar(u"SELECT COUNT(*) FROM "_s + table).toLongLong(); }

    // Keys in the order shown on screen, which makes it fit for checking the sorting as well as
    // the content.
    std::vector<qint64> keys(platform::ListView* view)
    {
        std::vector<qint64> result;
        for (int row = 0; row < view->rowCount(); ++row)
            result.push_back(view->key(row));
        return result;
    }

    void clickHeader(platform::ListView* view, int column)
    {
        QHeaderView* header = view->header();
        // A column scrolled out of view has a position outside the viewport, and the click would
        // miss it.
        view->scrollTo(view->model()->index(0, column));
        // The middle of the section, for example 140 for one that starts at 100 and is 80 wide.
        // Near its edges a click could start resizing the column instead of sorting.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // A new record of the product saved through the panel; the panel stays open on it.
    qint64 saveNew(QWidget* window, const QString& product, const QString& date = {})
    {
        click(window, u"cmd_NOVO"_s);
        testing_support::pick(combo(window, u"cbo_Produtos"_s), product);
        type(window, u"txt_Dt_Manutencao"_s, date);
        click(window, u"cmd_CONFIRMAR"_s);
        // The cast is unchecked, so the window passed in must be this form. The result is the
        // record the panel is on after confirming, which the tests expect to be other than 0.
        return static_cast<quality::Form_RASTREIO_MANUTENCAO*>(window)->idManutencaoAtual();
    }

    QString file(const QString& name, const QByteArray& bytes) { return quality_test::writeFile(m_files.filePath(name), bytes); }

    QString pdf(const QString& name, int pages) { return quality_test::writePdf(m_files.filePath(name), pages); }

    // Both answers are queued before the click, because the button asks for the file and the name
    // while the click is still being handled. A name of std::nullopt gives no name at all.
    void addFile(QWidget* window, const QString& button, const QString& path, std::optional<QString> name)
    {
        m_dialogs->answerFile(path);
        m_dialogs->answerInput(std::move(name));
        click(window, button);
    }

    // Members are destroyed in reverse order, so the area and its windows go first, while the
    // dialogs and the session they use still exist. Keep the session on top.
    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    QMdiArea m_area;
    QTemporaryDir m_files;
    qint64 m_valve = 0;
    qint64 m_pump = 0;
    qint64 m_customer = 0;
};

TEST_F(MaintenanceWindowTest, OpensOnTheCompanysLiveRecordsOfTheDefaultRange)
{
    // The window works out its range from today's date, so the expected one is computed the same
    // way and the rows are placed relative to it.
    const quality::DateRange range = quality::IMPUT_DATA(QDate::currentDate());
    // Lies on the very first day of the range, which must count as inside.
    const qint64 mine = stored(1, m_valve, range.from, m_customer);
    const qint64 undated = stored(1, m_pump, {});
    // One day past the end. Together with the row of company 2, the undated one and the deleted
    // one, it leaves a single record that may appear.
    stored(1, m_valve, range.to.addDays(1));
    stored(2, m_valve, range.from);
    const qint64 gone = stored(1, m_valve, range.to);
    db().execute(u"UPDATE R_MANUTENCAO SET EXCLUIDO = ? WHERE ID_MANUTENCAO = ?"_s, {true, gone});
    Q_UNUSED(undated);

    auto* window = open();
    EXPECT_EQ(box(window, u"txt_Data_Inicio"_s)->text(), platform::formatDate(range.from));
    EXPECT_EQ(box(window, u"txt_Data_Fim"_s)->text(), platform::formatDate(range.to));
    EXPECT_TRUE(find<QWidget>(window, u"Frame_Manutencao"_s)->isVisible());
    EXPECT_FALSE(find<QWidget>(window, u"Frame_Manutencao_Item"_s)->isVisible());
    // The undated record is missing here because a valid range is in force from the start.
    EXPECT_EQ(keys(list(window)), std::vector<qint64> {mine});
    EXPECT_EQ(list(window)->listModel()->text(0, kProduto), u"VALVULA ESFERA"_s);
    EXPECT_EQ(list(window)->listModel()->text(0, kCliente), u"Cliente D'Ávila"_s);
    EXPECT_EQ(list(window)->listModel()->text(0, kData), platform::formatDate(range.from));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(MaintenanceWindowTest, DatesFilterOnlyWhenBothAreValidAndAreNeverSqlText)
{
    const qint64 first = stored(1, m_valve, QDate(2026, 1, 1));
    const qint64 last = stored(1, m_valve, QDate(2026, 1, 31));
    const qint64 later = stored(1, m_valve, QDate(2026, 2, 1));
    const qint64 undated = stored(1, m_valve, {});
    auto* window = open();

    // Only the first pair holds two valid dates and filters. An empty end, 31 February or text
    // with quotes turns the whole range off, so all four records appear, the undated one included.
    // Were the last text pasted into the query, it would change or break it.
    const struct {
        QString from;
        QString to;
        std::vector<qint64> listed;
    } cases[] = {
        {u"01/01/2026"_s, u"31/01/2026"_s, {first, last}},
        {u"01/01/2026"_s, u""_s, {first, last, later, undated}},
        {u"01/01/2026"_s, u"31/02/2026"_s, {first, last, later, undated}},
        {u"01/01/2026' OR '1'='1"_s, u"31/01/2026"_s, {first, last, later, undated}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toStdString() + " - " + c.to.toStdString());
        type(window, u"txt_Data_Inicio"_s, c.from);
        type(window, u"txt_Data_Fim"_s, c.to);
        click(window, u"cmd_atualizar"_s);
        EXPECT_EQ(keys(list(window)), c.listed);
    }
    // A date that can't be read in the search is passed over in silence, unlike one in the record
    // panel.
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(MaintenanceWindowTest, TypingAnExactProductInTheSearchFiltersAtOnceAndFillsTheOtherBox)
{
    const qint64 valve = stored(1, m_valve, {});
    const qint64 pump = stored(1, m_pump, {});
    auto* window = open();
    // Emptying one end switches the date filter off; these undated records would not be listed
    // otherwise.
    type(window, u"txt_Data_Inicio"_s, {});
    click(window, u"cmd_atualizar"_s);
    ASSERT_EQ(keys(list(window)), (std::vector<qint64> {valve, pump}));

    platform::ComboBox* description = combo(window, u"cbo_Produtos_Pesquisa"_s);
    description->setFocus();
    // "BOMB" is only the beginning of a product, so nothing is filtered yet. The "A" typed next
    // completes "BOMBA", and the list must narrow without a click on the refresh button.
    testing_support::typeKeys(description->lineEdit(), u"BOMB"_s);
    EXPECT_EQ(keys(list(window)), (std::vector<qint64> {valve, pump})) << "a text naming no item lists every product";
    testing_support::typeKeys(description->lineEdit(), u"A"_s);
    EXPECT_EQ(keys(list(window)), std::vector<qint64> {pump});
    // The two search boxes name the same product, so choosing by description has to set the code,
    // and the pick below tests the other direction.
    EXPECT_EQ(combo(window, u"cbo_Produtos_Codigo_Pesquisa"_s)->currentText(), u"BO-02"_s);

    testing_support::pick(combo(window, u"cbo_Produtos_Codigo_Pesquisa"_s), u"VE-01"_s);
    EXPECT_EQ(keys(list(window)), std::vector<qint64> {valve});
    EXPECT_EQ(description->currentText(), u"VALVULA ESFERA"_s);

    // Clearing one box after the other has to end with no product chosen, not with the last one
    // still filtering.
    description->setEditText({});
    combo(window, u"cbo_Produtos_Codigo_Pesquisa"_s)->setEditText({});
    EXPECT_EQ(keys(list(window)), (std::vector<qint64> {valve, pump})) << "emptying both boxes drops the filter";

    description->setFocus();
    // Text with quotes matches no product and is treated like any other unknown text: the full
    // list stays and no message appears.
    testing_support::typeKeys(description->lineEdit(), u"x' OR '1'='1"_s);
    EXPECT_EQ(keys(list(window)), (std::vector<qint64> {valve, pump}));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(MaintenanceWindowTest, ConfirmWithoutAProductSavesNothing)
{
    auto* window = open();
    click(window, u"cmd_NOVO"_s);
    QApplication::processEvents();
    // After addSubWindow the parent of the form is its frame, and it is the frame that has to fit
    // into the area.
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_LE(frame->width(), m_area.viewport()->width());
    EXPECT_LE(frame->height(), m_area.viewport()->height());
    for (const char16_t* name : {u"cbo_Produtos", u"cbo_Produtos_Codigo", u"txt_Entidade", u"txt_Dt_Manutencao", u"Lstv_Documentos"}) {
        auto* control = find<QWidget>(window, QString::fromUtf16(name));
        EXPECT_TRUE(control->isVisible());
        // mapTo gives the control's corner in the window's coordinates. The whole rectangle must
        // lie inside, since a control can be visible by its flag and still be cut off at the edge.
        EXPECT_TRUE(window->rect().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size())));
    }
    type(window, u"txt_Dt_Manutencao"_s, u"15/01/2026"_s);
    click(window, u"cmd_CONFIRMAR"_s);

    // ASSERT, because the lines below index the first message.
    ASSERT_EQ(m_dialogs->messages().size(), 1U);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"Selecione um item para executar a manutenção!"_s);
    EXPECT_EQ(m_dialogs->messages()[0].title, u"ERRO."_s);
    EXPECT_EQ(m_dialogs->messages()[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(count(), 0);
    // What the user typed must survive the refusal, so that only the product is left to be chosen.
    EXPECT_EQ(box(window, u"txt_Dt_Manutencao"_s)->text(), u"15/01/2026"_s);
}

TEST_F(MaintenanceWindowTest, ConfirmStoresTheRecordLocksItAndASecondConfirmUpdatesIt)
{
    auto* window = open();
    // Saved with an empty date, so the checks below also show that a product alone is enough.
    const qint64 id = saveNew(window, u"VALVULA ESFERA"_s);

    ASSERT_NE(id, 0);
    EXPECT_EQ(box(window, u"txt_Num_Manutencao"_s)->text(), QString::number(id));
    // Only the description was picked; the code was filled in to match.
    EXPECT_EQ(combo(window, u"cbo_Produtos_Codigo"_s)->currentText(), u"VE-01"_s);
    // Once stored, product and customer can no longer be changed, which agrees with the save
    // routine taking just the date of an existing record.
    for (const QString& name : {u"cbo_Produtos"_s, u"cbo_Produtos_Codigo"_s, u"cmd_Busca_entidade"_s})
        EXPECT_FALSE(find<QWidget>(window, name)->isEnabled()) << name.toStdString();
    std::optional<platform::Row> row = db().selectOne(u"SELECT * FROM R_MANUTENCAO WHERE ID_MANUTENCAO = ?"_s, {id});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"ID_ENTIDADE"_s), 0);
    EXPECT_TRUE(row->isNull(u"Data_Manutencao"_s));
    EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), 1);

    // February has no 31st. Here the user gets a message that quotes the text, and the stored date
    // stays NULL; the save does not go ahead with an empty date.
    type(window, u"txt_Dt_Manutencao"_s, u"31/02/2026"_s);
    click(window, u"cmd_CONFIRMAR"_s);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(u"31/02/2026"_s));
    EXPECT_TRUE(db().selectOne(u"SELECT * FROM R_MANUTENCAO WHERE ID_MANUTENCAO = ?"_s, {id})->isNull(u"Data_Manutencao"_s));

    type(window, u"txt_Dt_Manutencao"_s, u"20/01/2026"_s);
    // The panel is still on the same record, so this confirm updates it: the count stays 1 and the
    // number does not change.
    click(window, u"cmd_CONFIRMAR"_s);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(db().selectOne(u"SELECT * FROM R_MANUTENCAO WHERE ID_MANUTENCAO = ?"_s, {id})->date(u"Data_Manutencao"_s),
        QDate(2026, 1, 20));
    EXPECT_EQ(box(window, u"txt_Num_Manutencao"_s)->text(), QString::number(id));
    EXPECT_EQ(box(window, u"txt_Dt_Manutencao"_s)->text(), u"20/01/2026"_s);
}

TEST_F(MaintenanceWindowTest, TheCustomerComesFromThePartnerSearch)
{
    auto* window = open();
    click(window, u"cmd_NOVO"_s);
    testing_support::pick(combo(window, u"cbo_Produtos_Codigo"_s), u"BO-02"_s);
    EXPECT_EQ(combo(window, u"cbo_Produtos"_s)->currentText(), u"BOMBA"_s);
    click(window, u"cmd_Busca_entidade"_s);
    // The test takes the place of the search window: the protocol holds who opened the search, and
    // deliver() hands the chosen key back to that opener.
    auto& search = common::searchProtocol(common::SearchKind::Partner);
    EXPECT_EQ(search.openerTag(), u"Form_RASTREIO_MANUTENCAO"_s);
    ASSERT_EQ(search.deliver(m_customer), common::SearchCallbackProtocol::Delivery::Delivered);
    EXPECT_EQ(box(window, u"txt_Entidade"_s)->text(), u"Cliente D'Ávila"_s);

    click(window, u"cmd_CONFIRMAR"_s);
    const qint64 id = window->idManutencaoAtual();
    // Read from the table and not from the box, since the box shows the name while the record has
    // to hold the key.
    EXPECT_EQ(db().selectOne(u"SELECT * FROM R_MANUTENCAO WHERE ID_MANUTENCAO = ?"_s, {id})->int64(u"ID_ENTIDADE"_s), m_customer);
    EXPECT_EQ(db().selectOne(u"SELECT * FROM R_MANUTENCAO WHERE ID_MANUTENCAO = ?"_s, {id})->int64(u"ID_ITEM"_s), m_pump);

    click(window, u"cmd_FECHAR"_s);
    EXPECT_FALSE(find<QWidget>(window, u"Frame_Manutencao_Item"_s)->isVisible());
    EXPECT_EQ(count(), 1);
}

TEST_F(MaintenanceWindowTest, ColumnClicksSortTextAsTextAndDatesByDate)
{
    // The values are chosen so that the orders differ: the first has the later product name, a
    // customer and the later date; the second has no customer.
    const qint64 a = stored(1, m_valve, QDate(2026, 2, 1), m_customer);
    const qint64 b = stored(1, m_pump, QDate(2026, 1, 15));
    auto* window = open();
    // With one end empty no range applies, so both fixed dates are listed whatever day the test
    // runs on.
    type(window, u"txt_Data_Inicio"_s, {});
    click(window, u"cmd_atualizar"_s);
    platform::ListView* view = list(window);

    clickHeader(view, kProduto);
    // BOMBA comes before VALVULA ESFERA; a second click on the same column turns the order round.
    EXPECT_EQ(keys(view), (std::vector<qint64> {b, a}));
    clickHeader(view, kProduto);
    EXPECT_EQ(keys(view), (std::vector<qint64> {a, b}));
    clickHeader(view, kCliente);
    // The empty customer name sorts first. The previous click had left a descending order, which
    // must not carry over to the new column.
    EXPECT_EQ(keys(view), (std::vector<qint64> {b, a})) << "another column sorts ascending";
    clickHeader(view, kData);
    // Compared as text, "01/02/2026" would come before "15/01/2026" and give the opposite order,
    // so this result proves that real dates are compared.
    EXPECT_EQ(keys(view), (std::vector<qint64> {b, a})) << "15/01/2026 before 01/02/2026";
}

// A new record and a stored one on each of its file tabs, opened as a user opens them in a
// 1366×768 main window, pictured with no control crushed below its text or off the screen.
TEST_F(MaintenanceWindowTest, EveryPanelIsUsableOnTheSmallScreen)
{
    stored(1, m_valve, QDate(2026, 1, 15), m_customer);
    m_area.resize(testing_support::kScreenWidth, testing_support::kScreenHeight);
    // Empties the start date first, because the record's fixed date may lie outside the default
    // range on the day of the run, and there would be no row to double-click.
    const auto openStored = [this](QWidget* w) {
        type(w, u"txt_Data_Inicio"_s, {});
        click(w, u"cmd_atualizar"_s);
        testing_support::doubleClickRow(list(w), 0);
    };
    const struct {
        const char* picture;
        std::function<void(QWidget*)> opens;
    } panels[] = {
        { "Form_RASTREIO_MANUTENCAO-novo", [this](QWidget* w) { click(w, u"cmd_NOVO"_s); } },
        { "Form_RASTREIO_MANUTENCAO-documentos", [openStored](QWidget* w) {
             openStored(w);
             testing_support::clickTab(w, u"SSTab1"_s, u"Documentos (PDF)"_s);
         } },
        { "Form_RASTREIO_MANUTENCAO-imagens", [openStored](QWidget* w) {
             openStored(w);
             testing_support::clickTab(w, u"SSTab1"_s, u"Imagens (JPG)"_s);
         } },
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.picture);
        auto* window = open();
        // The window just opened is the last in the list, as the loop closes the earlier ones
        // before going on.
        m_area.subWindowList().constLast()->showMaximized();
        QApplication::processEvents();
        panel.opens(window);
        // Showing a panel or changing a tab alters the layout; it has to settle before the
        // controls are measured and pictured.
        QApplication::processEvents();
        EXPECT_TRUE(find<QWidget>(window, u"Frame_Manutencao_Item"_s)->isVisible());
        testing_support::checkScreen(window, QString::fromLatin1(panel.picture));
        // Each panel starts from a new window, so nothing typed or opened in one case is carried
        // into the next picture.
        m_area.closeAllSubWindows();
        QApplication::processEvents();
    }
}

TEST_F(MaintenanceWindowTest, ADoubleClickOpensTheRecordLockedWithItsFilesAndWithoutARowDoesNothing)
{
    const qint64 id = stored(1, m_valve, QDate(2026, 1, 15), m_customer);
    auto* window = open();
    type(window, u"txt_Data_Inicio"_s, {});
    click(window, u"cmd_atualizar"_s);

    // Three pixels above the bottom of the list, far below its only row, so the double click hits
    // empty space and must not open a record.
    QTest::mouseDClick(list(window)->viewport(), Qt::LeftButton, {}, QPoint(5, list(window)->viewport()->height() - 3));
    EXPECT_FALSE(find<QWidget>(window, u"Frame_Manutencao_Item"_s)->isVisible());

    // The same gesture on row 0 opens the panel, which shows that the earlier click failed to open
    // it only for want of a row.
    testing_support::doubleClickRow(list(window), 0);
    ASSERT_TRUE(find<QWidget>(window, u"Frame_Manutencao_Item"_s)->isVisible());
    EXPECT_EQ(box(window, u"txt_Num_Manutencao"_s)->text(), QString::number(id));
    EXPECT_EQ(combo(window, u"cbo_Produtos"_s)->currentText(), u"VALVULA ESFERA"_s);
    EXPECT_EQ(box(window, u"txt_Entidade"_s)->text(), u"Cliente D'Ávila"_s);
    EXPECT_EQ(box(window, u"txt_Dt_Manutencao"_s)->text(), u"15/01/2026"_s);
    EXPECT_FALSE(find<QWidget>(window, u"cmd_Busca_entidade"_s)->isEnabled());
}

TEST_F(MaintenanceWindowTest, FilesNeedASavedRecordAndAChosenFile)
{
    auto* window = open();
    click(window, u"cmd_NOVO"_s);
    click(window, u"cmd_AdicionarDocumento"_s);
    ASSERT_EQ(m_dialogs->messages().size(), 1U);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"Manutenção Não Encontrada, Salve o Cabeçalho."_s);
    EXPECT_EQ(m_dialogs->messages()[0].title, u"ERRO."_s);
    // No file dialog was requested: the missing record is noticed before the user is made to
    // choose a file.
    EXPECT_TRUE(m_dialogs->openRequests().empty());

    click(window, u"cmd_FECHAR"_s);
    saveNew(window, u"VALVULA ESFERA"_s);
    // An empty path is what a cancelled file dialog gives.
    m_dialogs->answerFile({});
    click(window, u"cmd_AdicionarDocumento"_s);
    // The running list of messages is kept from the earlier step, so the newest is read with
    // last().
    EXPECT_EQ(messages().last(), u"Nenhnum arquivo selecionado."_s);
    EXPECT_EQ(m_dialogs->openRequests().back().filter, u"PDF |*.pdf|"_s);

    // The file was never written, so it is chosen and named like a real one and fails only when it
    // is read; the message must say which file it was.
    m_dialogs->answerFile(m_files.filePath(u"sumiu.pdf"_s));
    m_dialogs->answerInput(u"Laudo"_s);
    click(window, u"cmd_AdicionarDocumento"_s);
    EXPECT_TRUE(messages().last().contains(u"sumiu.pdf"_s));
    EXPECT_EQ(count(u"R_MANUTENCAO_DOCUMENTOS"_s), 0);

    click(window, u"cmd_excluir_documento"_s);
    // The image button sits on the second tab, which has to be in front before it can be clicked.
    find<QTabWidget>(window, u"SSTab1"_s)->setCurrentIndex(1);
    click(window, u"cmd_excluir_imagem"_s);
    // Still the three messages from above: no saved record, no file chosen, file not readable.
    EXPECT_EQ(m_dialogs->messages().size(), 3U) << "the delete buttons do nothing";
}

TEST_F(MaintenanceWindowTest, ADocumentIsStoredWholeListedUnderItsTabAndPreviewedFromAPrivateCopy)
{
    auto* window = open();
    const qint64 id = saveNew(window, u"VALVULA ESFERA"_s);
    const QString laudo = pdf(u"laudo d'Ávila final.pdf"_s, 3);
    // No name is given, and the file is still stored; the list shows it as SEM NOME.
    addFile(window, u"cmd_AdicionarDocumento"_s, laudo, std::nullopt);

    ASSERT_EQ(m_dialogs->inputs().size(), 1U);
    EXPECT_EQ(m_dialogs->inputs()[0].prompt, u"Digite o Nome do Documento PDF."_s);
    EXPECT_EQ(m_dialogs->inputs()[0].title, u"Salvando arquivo PDF..."_s);
    platform::ListView* documentos = list(window, u"Lstv_Documentos"_s);
    ASSERT_EQ(documentos->rowCount(), 1);
    // The list of the other tab stays empty, so a file appears only under its own type.
    EXPECT_EQ(list(window, u"Lstv_Imagens"_s)->rowCount(), 0);
    EXPECT_EQ(documentos->listModel()->text(0, 1), QString::number(id));
    EXPECT_EQ(documentos->listModel()->text(0, 2), u"SEM NOME"_s);
    EXPECT_EQ(documentos->listModel()->text(0, 3), u"PDF"_s);
    // The PDF was generated, so its bytes are read back from disk to be compared with the stored
    // ones.
    QFile original(laudo);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    EXPECT_EQ(db().readBlob(u"R_MANUTENCAO_DOCUMENTOS"_s, u"Documento"_s, u"ID_DOCUMENTO"_s, documentos->key(0)), bytes);

    const QString folder = quality::PreviewFolder::ofRun().path();
    // The folder is shared by the whole run and may hold copies from other tests, so the new one
    // is found by comparing the contents before and after.
    const QStringList before = quality_test::previewCopies(folder);
    testing_support::doubleClickRow(documentos, 0);
    QApplication::processEvents();
    // With no active sub-window the cast gets a null pointer, and the ASSERT below reports it
    // instead of the test crashing.
    auto* viewer = qobject_cast<quality::Form_Preview_PDF*>(m_area.activeSubWindow() ? m_area.activeSubWindow()->widget() : nullptr);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->document()->pageCount(), 3);
    const QString written = quality_test::newCopy(folder, before);
    // The name is empty unless exactly one copy was added, so this also fails when the preview
    // wrote two.
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(written.endsWith(u".pdf"_s));
    QFile copy(written);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy is byte for byte the stored file, which in turn equals the original.
    EXPECT_EQ(copy.readAll(), bytes);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(MaintenanceWindowTest, APictureAddedThroughTheImageButtonIsStoredAsJpgAndShownByThePictureViewer)
{
    auto* window = open();
    saveNew(window, u"BOMBA"_s);
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // A PNG on purpose: the type of the stored row has to come from the button that was used, not
    // from the file's suffix or content.
    const QString png = m_files.filePath(u"foto.png"_s);
    ASSERT_TRUE(image.save(png));
    find<QTabWidget>(window, u"SSTab1"_s)->setCurrentIndex(1);
    addFile(window, u"cmd_AdicionarImagem"_s, png, u"Foto da válvula"_s);

    EXPECT_EQ(m_dialogs->openRequests().back().filter, u"JPG |*.jpg|"_s);
    EXPECT_EQ(m_dialogs->inputs().back().prompt, u"Digite o Nome do Documento JPG."_s);
    EXPECT_EQ(list(window, u"Lstv_Documentos"_s)->rowCount(), 0);
    platform::ListView* imagens = list(window, u"Lstv_Imagens"_s);
    // Reached only if the row went to the image list; the document list was checked to be empty
    // just above.
    ASSERT_EQ(imagens->rowCount(), 1);
    EXPECT_EQ(imagens->listModel()->text(0, 2), u"Foto da válvula"_s);
    EXPECT_EQ(imagens->listModel()->text(0, 3), u"JPG"_s);

    testing_support::doubleClickRow(imagens, 0);
    QApplication::processEvents();
    auto* viewer = qobject_cast<quality::Form_Preview_Imagem*>(m_area.activeSubWindow() ? m_area.activeSubWindow()->widget() : nullptr);
    ASSERT_NE(viewer, nullptr);
    // The row says JPG while the chosen file was a PNG, and the viewer has to open it without a
    // complaint. Any message that did appear is printed with the failure.
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
}

} // namespace
