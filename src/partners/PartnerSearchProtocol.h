#pragma once

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>

class QObject;

namespace partners {

// The partner search protocol. A window that wants a partner leaves its tag
// (FORM_CHAMADOR_BUSCA_ENTIDADE) and shows the partner search; when the user picks a
// partner there, the search stores its key (ID_BUSCA_ENTIDADE) and calls back the one
// receiver registered under exactly that tag (letter case included), then hides.
//
// Openers register their RECEBE_ID_* receivers by tag when their area joins the program,
// so the search knows no opener by name and an opener built later is reached when it
// lands. The tags in use:
//   "Form_FATURAMENTO"           Form_FATURAMENTO.RECEBE_ID_BUSCA
//   "Form_PedidoVendas"          Form_PedidoVendas.RECEBE_ID_BUSCA_Ped_Venda
//   "Form_Financeiro"            Form_Financeiro.RECEBE_ID_PESQUISA
//   "Form_Orcamento"             Form_Orcamento.RECEBE_ID_PARTICIPANTE
//   "Form_FollowUp"              Form_FollowUp.RECEBE_ID_BUSCA
//   "Form_Cotacao"               Form_Cotacao.RECEBE_ID_BUSCA
//   "Form_RecebimentoMaterial"   Form_RecebimentoMaterial.RECEBE_ID_BUSCA
//   "Form_RASTREIO_MANUTENCAO"   Form_RASTREIO_MANUTENCAO.RECEBE_ID_BUSCA_RASTREIO_MANUTENCAO
//   "Form_VALES"                 Form_VALES.RECEBE_ID_BUSCA_VALES
//   "Form_Vales_Pesquisa"        Form_VALES.RECEBE_ID_PESQUISA_VALES
//   "Form_PedidoVendas_Pesquisa" Form_PedidoVendas.RECEBE_ID_BUSCA_Ped_Venda_Pesquisa
//   "Form_Certificado_Qualidade" Form_Certificado_Qualidade.RECEBE_ID_BUSCA
// A receiver registered by an area at start-up finds (or creates, without showing) its
// window itself, so a window closed while the search stayed open is still reached.
class PartnerSearchProtocol {
public:
    // Takes the picked partner's key (also readable as ID_BUSCA_ENTIDADE()).
    using Receiver = std::function<void(qint64 idBuscaEntidade)>;

    // A second registration of a tag replaces the first.
    void registerReceiver(const QString& tag, Receiver receiver);
    // A receiver that lives as long as context: once context is destroyed the tag calls
    // nobody (a window registering itself in its constructor).
    void registerReceiver(const QString& tag, QObject* context, Receiver receiver);
    void unregisterReceiver(const QString& tag);
    [[nodiscard]] bool hasReceiver(const QString& tag) const;

    // The opener's tag; the last opener wins.
    void setOpenerTag(const QString& tag) { m_openerTag = tag; }
    [[nodiscard]] const QString& FORM_CHAMADOR_BUSCA_ENTIDADE() const { return m_openerTag; }

    void setPickedId(qint64 id) { m_pickedId = id; }
    [[nodiscard]] qint64 ID_BUSCA_ENTIDADE() const { return m_pickedId; }

    // Calls the receiver of the opener's tag with the picked key. False when no live
    // receiver has that tag (nothing is called). Exceptions of the receiver pass through.
    bool callOpener();

private:
    struct Entry {
        Receiver receiver;
        bool bound = false; // whether context limits its life
        QPointer<QObject> context;
    };

    QHash<QString, Entry> m_receivers;
    QString m_openerTag;
    qint64 m_pickedId = 0;
};

// The program's protocol, shared by the search window and every opener.
PartnerSearchProtocol& partnerSearchProtocol();

} // namespace partners
