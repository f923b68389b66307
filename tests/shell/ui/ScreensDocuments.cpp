#include "ScreensDocuments.h"

#include "WindowDriver.h"

#include "common/AuditStamp.h"
#include "finance/TitleWriter.h"
#include "invoicing/ui/Form_FATURAMENTO.h"
#include "platform/data/Database.h"
#include "platform/widgets/ListView.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTabWidget>

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

qint64 newPartner(platform::Database& db, const QString& name)
{
    return db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, name }, { u"Fantasia"_s, name } });
}

void typeOver(QWidget* window, const QString& name, const QString& text)
{
    auto* box = find<QLineEdit>(window, name);
    if (!box)
        return;
    box->setFocus();
    box->selectAll();
    typeKeys(box, text);
}

} // namespace

qint64 storedInvoice(platform::Database& db, qint64 company)
{
    return db.insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
        { { u"ID_EMPRESA"_s, company }, { u"NUMERO_NFe"_s, 321 }, { u"ID_ENTIDADE_CLIENTE"_s, newPartner(db, u"Cliente Ltda"_s) },
            { u"EXCLUIDO"_s, false }, { u"CANCELADA"_s, false }, { u"DEVOLUCAO"_s, false } });
}

bool openInvoiceItemEditor(QWidget* invoiceWindow, qint64 invoice)
{
    auto* window = qobject_cast<invoicing::Form_FATURAMENTO*>(invoiceWindow);
    if (!window)
        return false;
    window->showInvoiceFromList(invoice);
    auto* tabs = find<QTabWidget>(window, u"SSTab1"_s);
    if (!tabs || !clickTab(window, u"SSTab1"_s, tabs->tabText(invoicing::Form_FATURAMENTO::kItemsTab)))
        return false;
    click(window, u"cmd_AdicionarItens"_s);
    QApplication::processEvents();
    auto* editor = window->findChild<QWidget*>(u"frame_AdicionarItens"_s);
    return editor && editor->isVisible();
}

qint64 storedQuotation(platform::Database& db, qint64 company)
{
    return db.insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s,
        { { u"ID_EMPRESA"_s, company }, { u"ID_ENTIDADE"_s, newPartner(db, u"Beta Comércio"_s) }, { u"Status"_s, u"Em Aberto"_s },
            { u"DATA_CADASTRO"_s, QDate(2025, 3, 10) } });
}

bool openQuotation(QWidget* quotationWindow, qint64 quotation)
{
    auto* list = find<platform::ListView>(quotationWindow, u"lstv_Orcamentos"_s);
    const int row = list ? rowWith(list, 0, QString::number(quotation)) : -1;
    if (row < 0)
        return false;
    doubleClickRow(list, row);
    QApplication::processEvents();
    return true;
}

qint64 storedTitle(platform::Database& db, qint64 company)
{
    finance::TitleRow row;
    row.receber = true;
    row.idEntidade = newPartner(db, u"Gama Serviços"_s);
    row.titulo = u"77-1"_s;
    row.dataVencimento = QDate(2025, 3, 20);
    row.valor = *platform::Decimal::fromSql(u"1196.91"_s);
    return finance::insertTitleRow(db, { company, common::AuditStamp::fromSession() }, row);
}

bool openFirstTitle(QWidget* titlesWindow)
{
    typeOver(titlesWindow, u"txt_DataIinicial"_s, u"01/01/2025"_s);
    typeOver(titlesWindow, u"txt_DataFinal"_s, u"31/12/2025"_s);
    click(titlesWindow, u"cmd_PESQUISAR"_s);
    auto* list = find<platform::ListView>(titlesWindow, u"lstv_Financeiro"_s);
    if (!list || list->rowCount() == 0)
        return false;
    doubleClickRow(list, 0);
    QApplication::processEvents();
    return true;
}

} // namespace testing_support
