/*
 * Fills DOCUMENTO_ELETRONICO with its fixed list of fiscal document models, by turning a constant
 * table of code and name pairs into rows and inserting them in a single call.
 */
#include "fiscal/schema/FiscalSchema.h"

#include "platform/data/Database.h"

namespace fiscal {

// Codes are kept as text because values such as 1B or 8B are not numbers and 01 would lose its
// leading zero. The position in the array matters: the table is offered in identifier order, so as
// long as identifiers follow insertion order, moving a line here moves it in the list the user
// sees.
void seedFiscalRows(platform::Database& db)
{
    // The fiscal document models of the bookkeeping files (model code and name), in the
    // order of the official table; the supplier-invoice receipt offers them in this order
    // and the entries bookkeeping export writes the code.
    static const char* const models[][2] = {
        {"01", "Nota Fiscal"},
        {"1B", "Nota Fiscal Avulsa"},
        {"02", "Nota Fiscal de Venda a Consumidor"},
        {"2D", "Cupom Fiscal emitido por ECF"},
        {"2E", "Bilhete de Passagem emitido por ECF"},
        {"04", "Nota Fiscal de Produtor"},
        {"06", "Nota Fiscal/Conta de Energia Elétrica"},
        {"07", "Nota Fiscal de Serviço de Transporte"},
        {"08", "Conhecimento de Transporte Rodoviário de Cargas"},
        {"8B", "Conhecimento de Transporte de Cargas Avulso"},
        {"09", "Conhecimento de Transporte Aquaviário de Cargas"},
        {"10", "Conhecimento Aéreo"},
        {"11", "Conhecimento de Transporte Ferroviário de Cargas"},
        {"13", "Bilhete de Passagem Rodoviário"},
        {"14", "Bilhete de Passagem Aquaviário"},
        {"15", "Bilhete de Passagem e Nota de Bagagem"},
        {"16", "Bilhete de Passagem Ferroviário"},
        {"18", "Resumo de Movimento Diário"},
        {"21", "Nota Fiscal de Serviço de Comunicação"},
        {"22", "Nota Fiscal de Serviço de Telecomunicação"},
        {"26", "Conhecimento de Transporte Multimodal de Cargas"},
        {"27", "Nota Fiscal de Transporte Ferroviário de Cargas"},
        {"28", "Nota Fiscal/Conta de Fornecimento de Gás Canalizado"},
        {"29", "Nota Fiscal/Conta de Fornecimento de Água Canalizada"},
        {"55", "Nota Fiscal Eletrônica - NF-e"},
        {"57", "Conhecimento de Transporte Eletrônico - CT-e"},
        {"59", "Cupom Fiscal Eletrônico - CF-e-SAT"},
        {"60", "Cupom Fiscal Eletrônico - CF-e-ECF"},
        {"62", "Nota Fiscal Fatura Eletrônica de Serviços de Comunicação - NFCom"},
        {"63", "Bilhete de Passagem Eletrônico - BP-e"},
        {"65", "Nota Fiscal de Consumidor Eletrônica - NFC-e"},
        {"66", "Nota Fiscal de Energia Elétrica Eletrônica - NF3e"},
        {"67", "Conhecimento de Transporte Eletrônico para Outros Serviços - CT-e OS"},
    };
    std::vector<QVariantList> rows;
    // Each row holds the code first and the name second, matching the column names passed to
    // insertRows. The names carry accents, hence fromUtf8 rather than the Latin-1 conversion the
    // schema uses for its plain column names.
    for (const auto& model : models)
        rows.push_back({QString::fromUtf8(model[0]), QString::fromUtf8(model[1])});
    // The identifier and EXCLUIDO are not supplied here. Nothing looks for rows already present,
    // so the caller decides when the list is inserted.
    db.insertRows(QStringLiteral("DOCUMENTO_ELETRONICO"), {QStringLiteral("COD"), QStringLiteral("Descricao")}, rows);
}

} // namespace fiscal
