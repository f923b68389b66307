#pragma once

#include "invoicing/InvoiceItemStLookups.h"
#include "invoicing/InvoiceItemTaxBoxes.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace invoicing {

// One procedure of the item's tax calculation, as the trigger table names them.
enum class InvoiceItemTaxStep {
    CALCULA_BASE_ITENS,
    CALCULA_IPI_ITEM,
    CALCULA_ICMS_ITEM,
    CALCULA_PIS_ITEM,
    CALCULA_COFINS_ITEM,
    CALCULA_II_ITEM,
    MODULO_NOTA_IMPORTACAO,
    CREDITO_ICMS_SIMPLES, // leaving the credit-rate box: the credit alone
};

// The taxes of one invoice item, computed on the texts of the item frame's boxes.
//
// Arithmetic is exact. An amount written into a box is rounded half away from zero once:
// through its mask, or as plain text at 2 places without grouping or trailing zeros
// ("97,2", "1100"); the working ICMS base and the bases written from it keep 4 places
// ("112,5", "111,105"); rates are never rounded. An empty box reads 0; a step whose operand
// is not a number is skipped and leaves its boxes as they were; a code test on a combo whose
// text does not start with a digit matches no code.
//
// Every chain starts from the item's own values (the boxes the user typed and the bases of
// the base step), so running it again, from wherever, gives the same boxes.
class InvoiceItemTaxRules {
public:
    explicit InvoiceItemTaxRules(InvoiceItemStLookups& lookups)
        : m_lookups(lookups)
    {
    }

    void CALCULA_BASE_ITENS(InvoiceItemTaxBoxes& b) const;
    void CALCULA_IPI_ITEM(InvoiceItemTaxBoxes& b) const;
    void CALCULA_PIS_ITEM(InvoiceItemTaxBoxes& b) const;
    void CALCULA_COFINS_ITEM(InvoiceItemTaxBoxes& b) const;
    // Import duty belongs to MODULO_NOTA_IMPORTACAO: the last step of the chain changes nothing.
    void CALCULA_II_ITEM(InvoiceItemTaxBoxes& b) const;
    // Simples credit, own ICMS, relief, DIFAL, FCP, then ICMS-ST.
    void CALCULA_ICMS_ITEM(InvoiceItemTaxBoxes& b);
    void CALCULA_ICMS_ST_ITEM(InvoiceItemTaxBoxes& b);
    void MODULO_NOTA_IMPORTACAO(InvoiceItemTaxBoxes& b) const;
    void txt_aliq_icms_SN_LostFocus(InvoiceItemTaxBoxes& b) const;

    // The whole chain: a value change, a quantity change, a CFOP pick, a sales-order line.
    [[nodiscard]] static std::vector<InvoiceItemTaxStep> wholeChain();
    // The trigger table: what runs when the box of that name is left (nothing for a box
    // that triggers nothing). The program's own writes into boxes trigger nothing. A base or a
    // tax left empty is no figure: the item's whole chain (an import's module) works it out.
    [[nodiscard]] static std::vector<InvoiceItemTaxStep> stepsOnLeaving(const QString& box, const InvoiceItemTaxBoxes& b);
    void run(const std::vector<InvoiceItemTaxStep>& steps, InvoiceItemTaxBoxes& b);

    // The worked-out bases and taxes the clerk may type over (the IPI, ICMS, PIS and COFINS bases
    // and values).
    [[nodiscard]] static bool typeableFigure(const QString& box);
    // Whether the figure in that box is worked out from the box changed (boxes as they stand
    // after the change), or from a figure worked out from it: the line's quantity, price,
    // discount, charges and reduction, the figure's own rate where it zeroes the base, the IPI
    // where a final consumer's ICMS base includes it, the ICMS the item carries and its situation
    // for the PIS and COFINS bases, a tax's base and rate. An import or a relieved item works
    // every figure out from every box.
    [[nodiscard]] static bool workedOutFrom(const QString& figure, const QString& changed, const InvoiceItemTaxBoxes& b);
    // The figures of a stored item that its chain does not give from its other boxes: the ones
    // the clerk typed, which a change keeps until something they are worked out from changes. A
    // figure stored at cents is the chain's figure at cents; an empty box is no figure.
    [[nodiscard]] QStringList typedFiguresOf(const InvoiceItemTaxBoxes& stored);
    void boxLeft(const QString& box, InvoiceItemTaxBoxes& b) { run(stepsOnLeaving(box, b), b); }

    // The gross ICMS base the base step writes into Base_Calculo_Bruta ("###,##0.00", or "0"
    // without quantity or unit value): what loading a stored item sets it to as well.
    [[nodiscard]] static QString grossBase(const InvoiceItemTaxBoxes& b);
    // The working ICMS base the base step leaves in Base_Calculo_Item: the gross base, reduced
    // at 4 places when a reduction applies. Loading a stored item sets it so, and the chains
    // that do not start with the base step then give the first run's boxes.
    [[nodiscard]] static platform::Decimal workingBase(const InvoiceItemTaxBoxes& b);

    // The approximate taxes of the item: IPI, ICMS, PIS and COFINS values; nothing when one
    // of them is not a number.
    [[nodiscard]] static std::optional<platform::Decimal> VALOR_TRIB(const InvoiceItemTaxBoxes& b);

    // Warnings the last runs gave ("UF NÃO encontrada."), for the window to show; emptied.
    [[nodiscard]] QStringList takeNotices();

private:
    InvoiceItemStLookups& m_lookups;
    QStringList m_notices;
};

} // namespace invoicing
