#pragma once

#include <QtGlobal>

class QLineEdit;

namespace platform {
class Database;
}

// The authorised-XML buttons of the invoice window, one call per button: each asks for its
// file through the dialog service and tells the user what came of it.
namespace invoicing {

// "Importar XML" (cmd_Add_XML): the user picks the authorised XML of the logged company's
// invoice, which SALVANDO_DOCUMENTO_E_CHAVE_XML stores. True when it was stored (the window
// then shows the invoice again).
bool cmd_Add_XML(platform::Database& db, qint64 invoice);

// Reads the authorised XML at path once and stores its key and exact bytes with the logged
// company's invoice when its number is the invoice's; otherwise tells the user why nothing
// was stored. True when they were stored.
bool SALVANDO_DOCUMENTO_E_CHAVE_XML(platform::Database& db, qint64 invoice, const QString& path);

// "Exportar XML" (cmd_GET_XML), which the window calls only while its key box (txt_Chave_NFe)
// holds a key: writes the stored document where the user says, replacing an existing file
// whole; nothing without a stored document or when the user cancels. True when a file was
// written.
bool BAIXANDO_XML(platform::Database& db, qint64 invoice);

// "BUSCAR XML PARA NOTA FISCAL REFERENCIADA" (cmd_Caminho_XML_refNFe): the box takes the key
// of the authorised XML the user picks, or the empty text when there is none, then the user
// is reminded to save the invoice.
void cmd_Caminho_XML_refNFe(QLineEdit* txt_BA02_refNFe);

} // namespace invoicing
