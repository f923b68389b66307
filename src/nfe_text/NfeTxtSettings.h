#pragma once

#include <QString>

namespace nfe_text {

// The fixed parties of the NF-e text file, kept in the configuration file (section
// "NFe_TXT") rather than in the program: the CNPJ authorised to obtain the XML (GA02) and the
// technical responsible of record ZD. An empty GA02 CNPJ leaves GA and GA02 out; an empty ZD
// CNPJ leaves ZD out.
struct NfeTxtSettings {
    QString accessCnpj;       // GA02_CNPJ
    QString responsibleCnpj;  // ZD_CNPJ
    QString contact;          // ZD_Contato
    QString email;            // ZD_Email
    QString phone;            // ZD_Fone
    QString previousPhone;    // ZD_Fone_Anterior (the previous layout's ZD)

    // Reads the section of the configuration file at `iniPath`; missing keys read empty.
    [[nodiscard]] static NfeTxtSettings read(const QString& iniPath);

    // The refusal of a filled CNPJ whose check digits are wrong, naming the setting; empty
    // when both are empty or valid.
    [[nodiscard]] QString problem() const;
};

} // namespace nfe_text
