#include "fiscal/schema/FiscalSchema.h"

using platform::ViewDef;

namespace fiscal {

std::vector<ViewDef> fiscalViews()
{
    return {
        // The CFOP register's list: every row, deleted ones too (the reader filters), with the
        // codes of its default origin and CSTs and of its counterpart CFOP. A reference left
        // at 0 shows an empty code and keeps the row listed.
        {QStringLiteral("CON_CFOP"),
            QStringLiteral("SELECT C.ID_CFOP, C.CFOP, C.Descricao, C.Gera_Receita,\n"
                           "  COALESCE(O.COD_ORIGEM, '') AS COD_ORIGEM,\n"
                           "  COALESCE(CI.COD_CST_ICMS, '') AS COD_CST_ICMS,\n"
                           "  COALESCE(CP.COD_CST_IPI, '') AS COD_CST_IPI,\n"
                           "  COALESCE(PS.COD_CST_PIS, '') AS COD_CST_PIS,\n"
                           "  COALESCE(CF.COD_CST_COFINS, '') AS COD_CST_COFINS,\n"
                           "  COALESCE(K.CFOP, '') AS ContraPartida,\n"
                           "  C.EXCLUIDO\n"
                           "FROM CFOP C\n"
                           "LEFT JOIN ORIGEM O ON O.ID_ORIGEM = C.ID_ORIGEM\n"
                           "LEFT JOIN CST_ICMS CI ON CI.ID_CST_ICMS = C.ID_CST_ICMS\n"
                           "LEFT JOIN CST_IPI CP ON CP.ID_CST_IPI = C.ID_CST_IPI\n"
                           "LEFT JOIN CST_PIS PS ON PS.ID_CST_PIS = C.ID_CST_PIS\n"
                           "LEFT JOIN CST_COFINS CF ON CF.ID_CST_COFINS = C.ID_CST_COFINS\n"
                           "LEFT JOIN CFOP K ON K.ID_CFOP = C.ID_CFOP_CONTRAPARTIDA")},
        // The interstate rates of each origin state, with the destination's abbreviation.
        {QStringLiteral("CON_ESTADOS_ALIQ_DESTINO"),
            QStringLiteral("SELECT A.ID_ESTADO_ALI_INTER, A.ID_ESTADO_ORIGEM, A.ID_ESTADO_DESTINO,\n"
                           "  D.UF AS UF_DEST, A.ICMS_INTER_ESTADUAL\n"
                           "FROM ESTADOS_ALIQ_DESTINO A\n"
                           "INNER JOIN ESTADOS D ON D.ID_ESTADO = A.ID_ESTADO_DESTINO")},
    };
}

} // namespace fiscal
