/*
 * Lays out the certificate list and builds its rows from a single column table. Both functions
 * walk kColumns in order, so a cell's position in a row matches its header's position in the list.
 * Hidden columns are filled like the visible ones, which leaves their values at hand in the row.
 */
#include "quality/ui/CertificateListRows.h"

#include "platform/data/Database.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ListView.h"
#include "quality/Certificates.h"

namespace quality {

using namespace Qt::StringLiterals;

namespace {

// 1.39 × 96 = 133.44, cut to 133.
constexpr int kWide = 133; // 1.39 inch
constexpr int kNarrow = 96;

// The list's 27 columns: the view's column, its header and width (0: hidden, it only carries
// its value) and alignment.
struct ListColumn {
    const char16_t* column;
    const char16_t* header;
    int width;
    Qt::Alignment alignment;
};

// ID_CERTIFICADO must stay first, because certificateListRows takes the row key from the first
// entry. Moving any other entry moves its header and its values together.
const ListColumn kColumns[] = {
    {u"ID_CERTIFICADO", u"Num Certificado", 0, {}},
    {u"DATA_ULT_ALT", u"DATA_ULT_ALT", 0, {}},
    {u"HORA_ULT_ALT", u"HORA_ULT_ALT", 0, {}},
    {u"USUARIO_ULT_ALT", u"USUARIO_ULT_ALT", 0, {}},
    {u"DATA_CADASTRO", u"DATA_CADASTRO", 0, {}},
    {u"USUARIO_CADASTRO", u"USUARIO_CADASTRO", 0, {}},
    {u"OBS", u"OBS", 0, {}},
    {u"EXCLUIDO", u"EXCLUIDO", 0, {}},
    {u"Numero_Certificado", u"Num Certificado", kWide, Qt::AlignCenter},
    {u"ID_ENTIDADE", u"ID_ENTIDADE", 0, {}},
    {u"RazaoSocial", u"Cliente", kWide, Qt::AlignLeft},
    {u"Fantasia", u"Cliente", 0, {}},
    {u"ID_ITEM", u"ID_ITEM", 0, {}},
    {u"DESCRI_INT_ITEM", u"DESCRI_INT_ITEM", 0, {}},
    {u"DESCRI_EXT_ITEM", u"Descrição", kWide, Qt::AlignLeft},
    {u"COD_INT_ITEM", u"COD_INT_ITEM", 0, {}},
    {u"COD_EXT_ITEM", u"Código", kWide, Qt::AlignLeft},
    {u"ID_NOTA_FISCAL_SAIDA_ITEM", u"ID_NOTA_FISCAL_SAIDA_ITEM", 0, {}},
    {u"NUMERO_NFe", u"NF-e", kNarrow, Qt::AlignCenter},
    {u"Data_Certificado", u"Data", kNarrow, Qt::AlignCenter},
    {u"Quantidade", u"Quantidade", kNarrow, Qt::AlignRight},
    {u"N_PED_COMPRA_CLI", u"Ped. Cliente", kNarrow, Qt::AlignLeft},
    {u"N_PED_COMPRA_CLI_ITEM", u"Ped. Cliente Item", 0, {}},
    {u"Materia_Prima", u"M.P.", kNarrow, Qt::AlignCenter},
    {u"Tipo", u"Tipo", kNarrow, Qt::AlignCenter},
    {u"Lote", u"Lote", kNarrow, Qt::AlignCenter},
    {u"Cor", u"Cor", kNarrow, Qt::AlignCenter},
};

} // namespace

void addCertificateListColumns(platform::ListView& list)
{
    // i serves as the list's own column index too, so the list must arrive without columns;
    // otherwise the wrong ones would be hidden.
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        list.addColumn(QString::fromUtf16(kColumns[i].header), kColumns[i].width, kColumns[i].alignment);
        list.setColumnHidden(i, kColumns[i].width == 0);
    }
}

std::vector<platform::ListRow> certificateListRows(platform::Database& db, qint64 idEmpresa)
{
    platform::Query rows = CARREGA_LISTVIEW_CERTIFICADO(db, idEmpresa);
    // Result positions are looked up by name once, before the loop, and reused for each row.
    std::vector<int> indexes;
    for (const ListColumn& column : kColumns)
        indexes.push_back(rows.indexOf(QString::fromUtf16(column.column)));
    // Kept apart so the loop can recognise the one column that is formatted as a number.
    const int quantity = rows.indexOf(u"Quantidade"_s);
    std::vector<platform::ListRow> listed;
    while (rows.next()) {
        QStringList texts;
        texts.reserve(int(indexes.size()));
        for (const int index : indexes) {
            // Null is tested first, so a missing quantity gives an empty cell and not a formatted
            // number, and a certificate without customer shows a blank name.
            if (rows.isNullAt(index))
                texts << QString();
            else if (index == quantity)
                texts << platform::formatNumber(rows.decimalAt(index), kQuantityMask);
            else
                texts << rows.textAt(index);
        }
        // The front index is that of ID_CERTIFICADO, which becomes the row's key.
        listed.push_back(platform::ListRow::of(rows.int64At(indexes.front()), std::move(texts)));
    }
    return listed;
}

} // namespace quality
