#pragma once

#include <QtGlobal>

class QWidget;

namespace finance {

// Writes the TX2 file of a live slip of the logged company: asks where (the save dialog
// proposes Boleto_<server date>_NumBoleto_<id>_.txt in BOLETOS/INCLUSAO of the program's
// folder), reads the slip, tells what it could not find, and writes the file whole or not
// at all. Cancel writes nothing and says nothing. True when the file was written.
bool GERAR_ARQUIVO_TX2_BOLETO(QWidget* parent, qint64 idBoleto);

} // namespace finance
