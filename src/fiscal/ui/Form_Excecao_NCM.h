#pragma once

#include "common/ui/RegisterFrame.h"
#include "fiscal/NcmExcecao.h"
#include "fiscal/NcmExcecoesEstado.h"

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace platform {
class ComboBox;
}

namespace fiscal {

// "Exceções de Aliquota por NCM": the ICMS parameters of an NCM code for one destination
// state (NCM_EXCECOES_ESTADO), which the ICMS lookups take instead of the state's own. The
// list is filtered by state and NCM; a saved exception may be copied at once to every state.
// A live NCM and state pair holds one exception at most, also across workstations.
class Form_Excecao_NCM : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit Form_Excecao_NCM(QWidget* parent = nullptr);

    // "SALVAR": checks, saves, then offers to copy the exception to every state.
    void cmd_SalvarUnidadeMedida_Click();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    std::vector<platform::ListRow> listRows() override;
    void afterLoad(const platform::RowReader& row) override;

private:
    void buildSearchBar();
    void buildEditFrame();
    platform::ComboBox* addReferenceCombo(const QString& column, const QString& objectName, const QString& label, qint64& id,
                                          std::function<QString(qint64)> text);
    void addRateField(int index);

    void cbo_NCM_Click(int index);
    void cbo_NCM_Change(const QString& text);
    void cbo_NCM_LostFocus();
    void cbo_UF_Destino_Click(int index);
    void cbo_UF_Destino_Change(const QString& text);
    void cbo_Estado_Pesquisa_Click(int index);
    void cbo_NCM_Pesquisa_Click(int index);
    void clearFilterWhenEmpty(qint64& filter, const QString& text);
    // The identifier behind a code or UF, 0 when there is none; nothing when the database
    // failed, which the user has been told.
    [[nodiscard]] std::optional<qint64> ncmIdOf(const QString& code);
    [[nodiscard]] std::optional<qint64> stateIdOf(const QString& uf);
    void setSearchEnabled(bool editing);

    // Writes internal minus interstate into the difference box; with onlyWhenTyped, only
    // when both boxes hold a number.
    void recomputeDifference(bool onlyWhenTyped);
    // The frame as an exception; tells the user which box holds no valid rate otherwise.
    [[nodiscard]] std::optional<NcmExcecao> frameValues();
    void offerReplication(const NcmExcecaoSaved& saved, const NcmExcecao& excecao);

    platform::ComboBox* m_cboEstadoPesquisa = nullptr;
    platform::ComboBox* m_cboNcmPesquisa = nullptr;
    QWidget* m_searchBar = nullptr;
    platform::ComboBox* m_cboNcm = nullptr;
    platform::ComboBox* m_cboUfDestino = nullptr;
    std::array<QLineEdit*, kNcmExcecaoRates> m_rates {};
    QCheckBox* m_chkSt = nullptr;

    qint64 m_idNcmEscolhido = 0;
    qint64 m_idUfDestino = 0;
    qint64 m_idNcmPesquisa = 0;
    qint64 m_idEstadoPesquisa = 0;
};

} // namespace fiscal
